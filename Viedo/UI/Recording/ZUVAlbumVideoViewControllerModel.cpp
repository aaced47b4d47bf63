/*
 * Lists the camera roll's videos and copies a chosen one into the app's own folder. An import runs
 * from saveVideoUrl, which resolves the URL to an asset, to copy, which picks a path and starts a
 * repeating timer, to copyBytes on a global queue, then back to the main queue to stop the timer
 * and report. The writer does not report progress itself: the timer reads the file's size on disk.
 * The set of paths handed out is shared by all models in the process and guarded by its own mutex.
 */
#include "ZUVAlbumVideoViewControllerModel.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

#include "ALAssetsFilter.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "DateFormatterCache.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSTimer.h"
#include "Sandbox.h"

namespace {

constexpr const char* kAlbumStampFormat = "yyyyMMddHHmmss";

std::string albumCopyFolder() { return Sandbox::documentsPath() + "/" + ZUVAlbumVideoViewControllerModel::kVideoFolder; }

// Destinations handed out by this process, whose copy may not have made
// the file yet: two imports within one second must not share a file.
std::mutex albumPathsMutex;
// Callers hold albumPathsMutex, as getVideoPathString and copy do. An entry goes in when a path is
// chosen and comes out only when copy has ended, so a path taken without a copy stays reserved
// while the process runs.
std::set<std::string>& albumPathsHandedOut() {
    static std::set<std::string> paths;
    return paths;
}

// Closes the file when copyBytes is left by an exception, for example when the buffer cannot be
// allocated; the ordinary way out closes it by hand to see the result.
struct AlbumFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Besides the base class, only a missing library makes init fail. A folder that could not be made
// shows later, when copyBytes cannot open its file.
bool ZUVAlbumVideoViewControllerModel::init() {
    if (!NSObject::init()) return false;
    videoArray.reserve(20);
    lib_ = ALAssetsLibrary::create();
    createVideoFolderIfNotExist();
    return lib_ != nullptr;
}

// An unchanged value returns before the notification, so timer ticks between two writes do not
// wake the observers. The old value is kept aside because the notification carries both.
void ZUVAlbumVideoViewControllerModel::setProgress(double progress) {
    if (progress == progress_) return;
    const double old = progress_;
    progress_ = progress;
    didChangeValueForKey(kProgressKey, Value(old), Value(progress));
}

Value ZUVAlbumVideoViewControllerModel::valueForKey(const std::string& key) const {
    if (key == kProgressKey) return Value(progress_);
    return NSObject::valueForKey(key);
}

// Listing -------------------------------------------------------------------------------

void ZUVAlbumVideoViewControllerModel::getData(std::function<void(bool listed)> completion) {
    auto self = std::static_pointer_cast<ZUVAlbumVideoViewControllerModel>(shared_from_this());
    DispatchQueue::main()->async([self] { self->videoArray.clear(); });
    const ALAuthorizationStatus status = ALAssetsLibrary::authorizationStatus();
    if (status == ALAuthorizationStatusRestricted || status == ALAuthorizationStatusDenied) {
        if (completion) completion(false);
    }
    // The listing must not keep the model alive. Once the model has gone the block returns early,
    // and completion is then not called.
    std::weak_ptr<ZUVAlbumVideoViewControllerModel> weakSelf = self;
    lib_->enumerateGroupsWithTypes(
        ALAssetsGroupSavedPhotos,
        [weakSelf, completion](const ALAssetsGroupPtr& group, bool*) {
            auto model = weakSelf.lock();
            if (!group || !model) return;
            group->setAssetsFilter(ALAssetsFilter::allVideos());
            // The block captures by reference and the completion is queued right after it, so both
            // count on the enumeration having finished when this call returns.
            group->enumerateAssetsUsingBlock([&](const ALAssetPtr& asset, std::size_t, bool*) {
                if (!asset) return;
                const Value type = asset->valueForProperty(ALAssetPropertyType);
                if (type.isJson() && type.json() == ALAssetTypeVideo)
                    model->videoArray.push_back(ZUVVideoAssetEntity::entityWithAsset(asset));
            });
            if (completion) DispatchQueue::main()->async([completion] { completion(true); });
        },
        [](const std::shared_ptr<NSError>& error) {
            const std::string description = error ? error->localizedDescription() : std::string();
            if (description.find("Global denied access") != std::string::npos)
                Log::error("denied access,unable to access the album");
            else
                Log::error("getting the video data failed !");
        });
}

// Import --------------------------------------------------------------------------------

void ZUVAlbumVideoViewControllerModel::saveVideoUrl(const NSURL& assetURL, SaveCompletion completion) {
    auto self = std::static_pointer_cast<ZUVAlbumVideoViewControllerModel>(shared_from_this());
    auto notFound = [completion](const std::string& reason) {
        Log::error("video not found:{}", reason);
        if (completion) completion(std::nullopt);
    };
    // The block holds the model strongly, unlike the listing, so an import that has begun can
    // reach its completion even if the model's owner lets go.
    lib_->assetForURL(
        assetURL,
        [self, completion, notFound, assetURL](const ALAssetPtr& asset) {
            if (!asset) return notFound(assetURL.absoluteString());
            self->copy(asset, completion);
        },
        [notFound](const std::shared_ptr<NSError>& error) {
            notFound(error ? error->localizedDescription() : std::string("unknown"));
        });
}

void ZUVAlbumVideoViewControllerModel::copy(const ALAssetPtr& asset, SaveCompletion completion) {
    auto representation = asset->defaultRepresentation();
    if (!representation) {
        Log::error("video not found:{} has no file", asset->assetURL().absoluteString());
        if (completion) completion(std::nullopt);
        return;
    }
    const std::string path = getVideoPathString();
    auto self = std::static_pointer_cast<ZUVAlbumVideoViewControllerModel>(shared_from_this());
    // The timer holds the model until the copy has ended.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        kProgressInterval, self, "updateProgress:",
        Value(Value::Map{{"path", Value(path)}, {"representation", Value(representation)}}), true);
    DispatchQueue::global()->async([self, timer, representation, path, completion] {
        const bool copied = copyBytes(*representation, path);
        DispatchQueue::main()->async([self, timer, representation, path, copied, completion] {
            // The last tick may have come before the last write, so the size is read once more;
            // for a whole copy this brings progress to 1 before completion runs. A failed copy has
            // no file left to measure.
            if (copied) self->progressOf(path, *representation);
            timer->invalidate();
            {
                // The name can be released now: after a good copy the file itself makes
                // getVideoPathString skip it, and after a failed one the name may be used again.
                std::lock_guard lock(albumPathsMutex);
                albumPathsHandedOut().erase(path);
            }
            if (completion) completion(copied ? std::optional<NSURL>(NSURL::fileURLWithPath(path)) : std::nullopt);
        });
    });
}

bool ZUVAlbumVideoViewControllerModel::copyBytes(const ALAssetRepresentation& representation, const std::string& path) {
    std::unique_ptr<std::FILE, AlbumFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Log::error("album copy: cannot open {}", path);
        return false;
    }
    const std::int64_t size = representation.size();
    std::vector<std::uint8_t> buffer(kCopyPieceBytes);
    std::int64_t offset = 0;
    bool failed = false;
    // With pieces of 1048576 bytes, a video of 2621440 is read at offsets 0, 1048576 and 2097152;
    // the last read returns 524288 and brings offset to size. An empty video skips the loop, and
    // its empty copy counts as a success.
    while (offset < size) {
        std::shared_ptr<NSError> error;
        const std::uint64_t read = representation.getBytes(buffer.data(), offset, buffer.size(), &error);
        // Zero bytes before the end counts as a failure too; offset would otherwise stand still
        // and the loop would not end.
        if (read == 0 || error) {
            Log::error("album copy: read at {} of {} failed: {}", offset, size,
                       error ? error->localizedDescription() : std::string("no bytes"));
            failed = true;
            break;
        }
        if (std::fwrite(buffer.data(), 1, read, file.get()) != read) {
            Log::error("album copy: write to {} failed", path);
            failed = true;
            break;
        }
        offset += static_cast<std::int64_t>(read);
    }
    // Buffered bytes may reach the file only in fclose, so its result decides as well. release()
    // gives up the pointer so that the deleter does not close it a second time.
    if (std::fclose(file.release()) != 0) failed = true;
    if (!failed) return true;
    NSFileManager::removeItemAtPath(path);
    return false;
}

void ZUVAlbumVideoViewControllerModel::updateProgress(const NSObjectPtr& sender) {
    auto timer = std::dynamic_pointer_cast<NSTimer>(sender);
    if (!timer) return;
    // The map is the one copy hands to the timer, so the two keys must be spelt the same in both
    // places.
    const auto& info = timer->userInfo().map();
    auto path = info.find("path");
    auto representation = info.find("representation");
    if (path == info.end() || representation == info.end()) return;
    auto rep = representation->second.objectAs<ALAssetRepresentation>();
    if (!rep || !path->second.json().is_string()) return;
    progressOf(path->second.json().get<std::string>(), *rep);
}

void ZUVAlbumVideoViewControllerModel::progressOf(const std::string& path, const ALAssetRepresentation& representation) {
    auto attributes = NSFileManager::attributesOfItemAtPath(path);
    // Until the writer has opened the file there is nothing to measure, and progress keeps its
    // previous value. Later, 524288 bytes of 2097152 give 0.25.
    if (!attributes) return;
    // An empty video is whole as soon as its file exists.
    const double size = static_cast<double>(representation.size());
    setProgress(size > 0 ? static_cast<double>(attributes->size) / size : 1.0);
}

// Files ---------------------------------------------------------------------------------

void ZUVAlbumVideoViewControllerModel::createVideoFolderIfNotExist() {
    const std::string path = albumCopyFolder();
    bool isDirectory = false;
    if (NSFileManager::fileExistsAtPath(path, &isDirectory) && isDirectory) return;
    if (!NSFileManager::createDirectoryAtPath(path, true)) Log::error("create the video folder failed");
}

std::string ZUVAlbumVideoViewControllerModel::getVideoPathString() {
    const std::string stamp = DateFormatterCache::stringFromDate(kAlbumStampFormat, NSDate::now());
    // The lock covers both the check and the insert, so two callers cannot settle on the same
    // name. The loop ends at the first name that is neither in the set nor on disk.
    std::lock_guard lock(albumPathsMutex);
    for (int number = 1;; ++number) {
        std::string path = albumCopyFolder() + "/" + stamp + (number == 1 ? "" : "_" + std::to_string(number)) + kFileSuffix;
        if (albumPathsHandedOut().count(path) || NSFileManager::fileExistsAtPath(path)) continue;
        albumPathsHandedOut().insert(path);
        // One hold is added for each path and stays until the model goes, even when the copy
        // failed.
        copyHolds_.push_back(ZUVTmpVideoFiles::hold(path));
        return path;
    }
}

// The timer in copy names its action by string, and this table turns that string into the method;
// renaming one means renaming the other. Other names go to the base class.
bool ZUVAlbumVideoViewControllerModel::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAlbumVideoViewControllerModel> actions{
        {"updateProgress:", &ZUVAlbumVideoViewControllerModel::updateProgress}};
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}
