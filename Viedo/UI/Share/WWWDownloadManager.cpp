#include "UI/Share/WWWDownloadManager.h"

#include <algorithm>
#include <filesystem>

#include "ApplicationState.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "NSNotificationCenter.h"
#include "NSURL.h"
#include "NSUserDefaults.h"
#include "PHAssetChangeRequest.h"
#include "PHAssetCollectionChangeRequest.h"
#include "PHPhotoLibrary.h"
#include "Reachability.h"
#include "SingletonRegistry.h"
#include "UIApplication.h"

namespace {

constexpr const char* kDownloadEvent = "e3031";

void removeDownloadTask(WWWDownloadManager::Tasks& tasks, const std::shared_ptr<WWWDownloader>& task) {
    tasks.erase(std::remove(tasks.begin(), tasks.end(), task), tasks.end());
}

std::string vidText(const Json& userInfo) {
    const Json& vid = JsonValue::member(userInfo, "vid");
    if (vid.is_number_integer()) return std::to_string(vid.get<int64_t>());
    return JsonValue::stringValue(vid);
}

Json numberOrText(const std::string& text) {
    int64_t number = JsonValue::integerFromText(text);
    return number > 0 ? Json(number) : Json(text);
}

// The first regular album of that title, made (and waited for) when there
// is none. Runs on the photo library's queue.
PHAssetCollectionPtr assetCollectionTitled(const std::string& title) {
    for (auto& album : PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeAlbum,
                                                                        PHAssetCollectionSubtypeAlbumRegular))
        if (album->localizedTitle() == title) return album;
    std::string identifier;
    std::shared_ptr<NSError> error;
    bool made = PHPhotoLibrary::sharedPhotoLibrary()->performChangesAndWait(
        [&] {
            if (auto request = PHAssetCollectionChangeRequest::creationRequestForAssetCollectionWithTitle(title))
                identifier = request->placeholderForCreatedAssetCollection()->localIdentifier();
        },
        &error);
    if (!made) return nullptr;
    auto found = PHAssetCollection::fetchAssetCollectionsWithLocalIdentifiers({identifier});
    return found.empty() ? nullptr : found.front();
}

}  // namespace

std::shared_ptr<WWWDownloadManager> WWWDownloadManager::sharedManager() {
    return SingletonRegistry::shared<WWWDownloadManager>();
}

bool WWWDownloadManager::init() {
    if (!NSObject::init()) return false;
    if (!NSFileManager::createDirectoryAtPath(WWWDownloader::downloadFolder(), true))
        Log::error("创建保存视频文件夹失败");
    restoreTaskList();
    observeNotifications();
    return true;
}

WWWDownloadManager::~WWWDownloadManager() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

std::string WWWDownloadManager::taskListPath() { return WWWDownloader::downloadFolder() + "/" + kTaskListFileName; }

void WWWDownloadManager::restoreTaskList() {
    Value stored = NSKeyedUnarchiver::unarchiveObjectWithFile(taskListPath());
    if (!stored.isNull() && !stored.isList()) Log::error("the download list {} is no list; it is ignored", taskListPath());
    if (!stored.isList()) return;
    std::size_t dropped = 0;
    for (const Value& entry : stored.list()) {
        auto task = entry.objectAs<WWWDownloader>();
        bool duplicate = task && std::any_of(allTasks_.begin(), allTasks_.end(),
                                             [&](const auto& known) { return known->identifier == task->identifier; });
        if (!task || task->identifier.empty() || duplicate) {
            ++dropped;
            continue;
        }
        // Nothing resumes by itself, and what the file holds is the truth.
        if (task->downloadState() != WWWDownloadStateFinished) task->setDownloadState(WWWDownloadStatePaused);
        task->destPath = WWWDownloader::filePathForIdentifier(task->identifier);
        const int64_t held = task->fileSize();
        task->setProgress(task->totalSize > 0
                              ? std::min(1.0f, static_cast<float>(held) / static_cast<float>(task->totalSize))
                              : 0.0f);
        task->sizeInfoString = task->filesSize();
        allTasks_.push_back(task);
    }
    if (dropped > 0) Log::warning("{} entries of the download list could not be read and were dropped", dropped);
}

void WWWDownloadManager::observeNotifications() {
    auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<WWWDownloadManager> weak = std::static_pointer_cast<WWWDownloadManager>(shared_from_this());
    center->addObserver(this, WWWDownloadTaskDidFinishDownloadingNotification,
                        [weak](const std::shared_ptr<NSNotification>& notification) {
                            const Value& identifier = notification->userInfoValue("identifier");
                            if (auto self = weak.lock(); self && identifier.isJson())
                                self->taskDidFinish(JsonValue::stringValue(identifier.json()));
                        });
    center->addObserver(this, WWWInsufficientSystemSpaceNotification,
                        [weak](const std::shared_ptr<NSNotification>& notification) {
                            const Value& identifier = notification->userInfoValue("identifier");
                            if (auto self = weak.lock(); self && identifier.isJson())
                                self->cancelDownloadTask(JsonValue::stringValue(identifier.json()));
                        });
    center->addObserver(this, kReachabilityChangedNotification, [weak](const std::shared_ptr<NSNotification>&) {
        if (auto self = weak.lock()) self->reachabilityChanged();
    });
    center->addObserver(this, UIApplicationWillResignActiveNotification, [weak](const std::shared_ptr<NSNotification>&) {
        auto self = weak.lock();
        if (!self || self->running_.empty() || self->backgroundTask_ != UIBackgroundTaskInvalid) return;
        auto application = UIApplication::sharedApplication();
        self->backgroundTask_ = application->beginBackgroundTaskWithExpirationHandler([weak] {
            auto manager = weak.lock();
            if (!manager) return;
            UIApplication::sharedApplication()->endBackgroundTask(manager->backgroundTask_);
            manager->backgroundTask_ = UIBackgroundTaskInvalid;
        });
    });
    center->addObserver(this, UIApplicationDidBecomeActiveNotification, [weak](const std::shared_ptr<NSNotification>&) {
        auto self = weak.lock();
        if (!self || self->backgroundTask_ == UIBackgroundTaskInvalid) return;
        UIApplication::sharedApplication()->endBackgroundTask(self->backgroundTask_);
        self->backgroundTask_ = UIBackgroundTaskInvalid;
    });
    center->addObserver(this, UIApplicationWillTerminateNotification, [weak](const std::shared_ptr<NSNotification>&) {
        if (auto self = weak.lock()) self->cancelAllTasks();
    });
}

std::shared_ptr<WWWDownloader> WWWDownloadManager::startDownload(const std::string& url, const std::string& identifier,
                                                                 const Json& userInfo) {
    auto task = WWWDownloader::downloader();
    task->urlString = url;
    task->identifier = identifier;
    task->userInfo = userInfo.is_object() ? userInfo : Json::object();
    task->destPath = WWWDownloader::filePathForIdentifier(identifier);
    allTasks_.push_back(task);
    saveTaskList();
    download(task);
    ZUVStatisticData::defaltStat()->trackEvent(kDownloadEvent, "1", Json{{"s0004", numberOrText(vidText(task->userInfo))}});
    return task;
}

void WWWDownloadManager::download(const std::shared_ptr<WWWDownloader>& task) {
    if (!task || std::find(running_.begin(), running_.end(), task) != running_.end()) return;
    if (running_.size() < kMaximumRunning) {
        runTask(task);
        return;
    }
    if (std::find(queue_.begin(), queue_.end(), task) == queue_.end()) queue_.push_back(task);
    task->setDownloadState(WWWDownloadStateQueued);
}

void WWWDownloadManager::runTask(const std::shared_ptr<WWWDownloader>& task) {
    task->setDownloadState(WWWDownloadStateDownloading);
    running_.push_back(task);
    std::weak_ptr<WWWDownloadManager> weakSelf = std::static_pointer_cast<WWWDownloadManager>(shared_from_this());
    std::weak_ptr<WWWDownloader> weakTask = task;
    task->downloadWithProcess(nullptr, nullptr, [weakSelf, weakTask](const std::shared_ptr<NSError>&) {
        auto self = weakSelf.lock();
        auto failed = weakTask.lock();
        if (self && failed) self->taskDidFail(failed);
    });
}

void WWWDownloadManager::taskDidFail(const std::shared_ptr<WWWDownloader>& task) {
    if (std::find(running_.begin(), running_.end(), task) == running_.end()) return;
    removeDownloadTask(running_, task);
    task->cancel();
    task->setDownloadState(WWWDownloadStatePaused);
    if (!queue_.empty() && running_.size() < kMaximumRunning) nextDownloadFromQueue();
}

void WWWDownloadManager::nextDownloadFromQueue() {
    if (queue_.empty()) return;
    auto next = queue_.front();
    queue_.erase(queue_.begin());
    runTask(next);
}

std::shared_ptr<WWWDownloader> WWWDownloadManager::runningTask(const std::string& identifier) const {
    auto found = std::find_if(running_.begin(), running_.end(),
                              [&](const auto& task) { return task->identifier == identifier; });
    return found == running_.end() ? nullptr : *found;
}

void WWWDownloadManager::pause(const std::shared_ptr<WWWDownloader>& task) {
    if (!task) return;
    if (task->downloadState() == WWWDownloadStateQueued) {
        removeDownloadTask(queue_, task);
        task->setDownloadState(WWWDownloadStatePaused);
    } else if (task->downloadState() == WWWDownloadStateDownloading) {
        cancelDownloadTask(task->identifier);
        // A task whose transfer already ended is paused all the same.
        if (task->downloadState() == WWWDownloadStateDownloading) task->setDownloadState(WWWDownloadStatePaused);
    }
}

void WWWDownloadManager::cancelDownloadTask(const std::string& identifier) {
    auto task = runningTask(identifier);
    if (!task) return;
    task->cancel();
    task->setDownloadState(WWWDownloadStatePaused);
    removeDownloadTask(running_, task);
    if (!queue_.empty()) nextDownloadFromQueue();
}

void WWWDownloadManager::cancelAllTasks() {
    Tasks stopped;
    stopped.swap(running_);
    for (const auto& task : stopped) {
        task->cancel();
        task->setDownloadState(WWWDownloadStatePaused);
    }
}

void WWWDownloadManager::removeTaskFromQueue(const std::shared_ptr<WWWDownloader>& task) {
    if (!task) return;
    task->setDownloadState(WWWDownloadStatePaused);
    auto found = std::find_if(queue_.begin(), queue_.end(),
                              [&](const auto& queued) { return queued->identifier == task->identifier; });
    if (found != queue_.end()) queue_.erase(found);
}

void WWWDownloadManager::removeForUrl(const std::string& identifier) {
    if (auto task = runningTask(identifier)) {
        task->cancel();
        removeDownloadTask(running_, task);
        task->totalSize = 0;
        task->setProgress(0);
    }
    std::string path = WWWDownloader::filePathForIdentifier(identifier);
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error) && !std::filesystem::remove(path, error))
        Log::error("download {}: its file cannot be removed ({})", identifier, error.message());
}

void WWWDownloadManager::deleteTask(const std::shared_ptr<WWWDownloader>& task) {
    if (!task) return;
    removeDownloadTask(queue_, task);
    removeForUrl(task->identifier);
    task->cancel();
    removeDownloadTask(running_, task);
    removeDownloadTask(allTasks_, task);
    saveTaskList();
}

WWWDownloadState WWWDownloadManager::getStateWithIdentifier(const std::string& identifier) const {
    for (const auto& task : allTasks_)
        if (task->identifier == identifier) return task->downloadState();
    return WWWDownloadStateNone;
}

WWWDownloadManager::Tasks WWWDownloadManager::filteTask(WWWDownloadState state) const {
    Tasks tasks;
    for (const auto& task : allTasks_)
        if (task && task->downloadState() == state) tasks.push_back(task);
    return tasks;
}

void WWWDownloadManager::saveTaskList() const {
    Value::List list;
    for (const auto& task : allTasks_) list.emplace_back(task);
    NSFileManager::createDirectoryAtPath(WWWDownloader::downloadFolder(), true);
    if (!NSKeyedArchiver::archiveRootObjectToFile(Value(std::move(list)), taskListPath()))
        Log::error("the download list {} cannot be written", taskListPath());
}

void WWWDownloadManager::taskDidFinish(const std::string& identifier) {
    auto task = runningTask(identifier);
    if (!task) return;
    task->setDownloadState(WWWDownloadStateFinished);
    removeDownloadTask(running_, task);
    if (running_.size() < kMaximumRunning && !queue_.empty()) nextDownloadFromQueue();
    ios8_saveVideo(WWWDownloader::filePathForIdentifier(identifier), kAlbumName, task);
    ZUVStatisticData::defaltStat()->trackEvent(kDownloadEvent, "2", Json{{"s0004", numberOrText(identifier)}});
    setShowDot(true);
}

void WWWDownloadManager::ios8_saveVideo(const std::string& path, const std::string& albumName,
                                        const std::shared_ptr<WWWDownloader>& task) {
    if (path.empty() || !task) return;
    auto identifier = std::make_shared<std::string>();
    std::weak_ptr<WWWDownloadManager> weakSelf = std::static_pointer_cast<WWWDownloadManager>(shared_from_this());
    std::weak_ptr<WWWDownloader> weakTask = task;
    PHPhotoLibrary::sharedPhotoLibrary()->performChanges(
        [identifier, path] {
            if (auto request = PHAssetChangeRequest::creationRequestForAssetFromVideoAtFileURL(NSURL::fileURLWithPath(path)))
                *identifier = request->placeholderForCreatedAsset()->localIdentifier();
        },
        [identifier, albumName, weakSelf, weakTask](bool success, const std::shared_ptr<NSError>& error) {
            if (!success) {
                Log::info("the downloaded video was not copied into the album ({})",
                          error ? error->localizedDescription() : "no reason");
                return;
            }
            // The list belongs to the main thread.
            DispatchQueue::main()->async([identifier, weakSelf, weakTask] {
                auto self = weakSelf.lock();
                auto copied = weakTask.lock();
                if (!self || !copied) return;
                copied->userInfo["localIdentifier"] = *identifier;
                self->saveTaskList();
            });
            auto album = assetCollectionTitled(albumName);
            if (!album) return;
            PHPhotoLibrary::sharedPhotoLibrary()->performChanges(
                [album, identifier] {
                    if (auto request = PHAssetCollectionChangeRequest::changeRequestForAssetCollection(album))
                        request->addAssets(PHAsset::fetchAssetsWithLocalIdentifiers({*identifier}));
                },
                nullptr);
        });
}

void WWWDownloadManager::ios8_albumDeleteVideo(const Tasks& tasks) {
    std::vector<std::string> wanted;
    for (const auto& task : tasks) wanted.push_back(task ? JsonValue::stringValue(JsonValue::member(task->userInfo, "localIdentifier")) : "");
    PHPhotoLibrary::sharedPhotoLibrary()->performChanges(
        [wanted] {
            std::vector<PHAssetPtr> found;
            for (const auto& roll : PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeSmartAlbum,
                                                                                     PHAssetCollectionSubtypeAny)) {
                if (roll->localizedTitle() != kCameraRollTitle) continue;
                for (auto& asset : PHAsset::fetchAssetsInAssetCollection(*roll))
                    if (std::find(wanted.begin(), wanted.end(), asset->localIdentifier()) != wanted.end())
                        found.push_back(asset);
                break;
            }
            // Every copy or none.
            if (found.size() == wanted.size() && !found.empty()) PHAssetChangeRequest::deleteAssets(found);
        },
        [](bool success, const std::shared_ptr<NSError>& error) {
            Log::info("album copies of downloads: delete {}{}", success ? "done" : "not done, ",
                      success || !error ? "" : error->localizedDescription());
        });
}

void WWWDownloadManager::getPrevilige() {
    PHPhotoLibrary::sharedPhotoLibrary()->performChanges([] {}, nullptr);
}

void WWWDownloadManager::reachabilityChanged() {
    auto reachability = Reachability::sharedReachability();
    if (reachability->currentStatus() == ReachabilityStatusViaWWAN &&
        reachability->previousStatus() == ReachabilityStatusViaWiFi)
        cancelAllTasks();
}

bool WWWDownloadManager::showDot() const { return NSUserDefaults::standardUserDefaults()->boolForKey(kShowDotKey); }

void WWWDownloadManager::setShowDot(bool show) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(show, kShowDotKey);
    defaults->synchronize();
}
