/*
 * Records segments to files, keeps them in a list and merges that list into one video. A start
 * builds a writer, takes a hold on its path and hangs an overlay, blend and crop branch onto the
 * given filter; a stop takes the branch off, finishes the writer and appends the path to
 * videosArray_. Deleting, merging and the cover work from that list, so a segment has to be
 * stopped before they can see it. Files are removed later on a global queue, which is why a new
 * path must avoid files that still exist. The merge lays the segments end to end, adds looped
 * music and exports, then hands the result to its completion and to the photo album.
 */
#include "ZUVCaptureVideoViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>  // arc4random
#include <mutex>
#include <set>

#include "ALAssetsLibrary.h"
#include "AVMediaFormat.h"
#include "AVMutableAudioMix.h"
#include "AVMutableComposition.h"
#include "AVVideoSettings.h"
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"
#include "DateFormatterCache.h"
#include "DispatchQueue.h"
#include "FrameProcessing.h"
#include "Log.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "UIColor.h"
#include "UIImageView.h"
#include "UIScreen.h"

namespace {

// Resolves to one second, so files named within the same second share the stamp; the segment names
// and the merge names each add their own way to tell them apart.
constexpr const char* kTimeStampFormat = "yyyyMMddHHmmss";
// A segment's name ends in a number from 500 to 1000.
constexpr std::uint32_t kSegmentNumbers = 501;

std::string documentsFolder(const std::string& name) {
    return Sandbox::documentsPath() + "/" + name;
}

// Merge paths handed out by this process whose export may not have made
// the file yet.
std::mutex mergePathsMutex;
// Call with mergePathsMutex held, as the set has no lock of its own. Entries stay for the life of
// the process, so a path is not handed out twice even when its export left no file.
std::set<std::string>& mergePathsHandedOut() {
    static std::set<std::string> paths;
    return paths;
}

// A group whose name property is not text counts as no match, and the text is read only after that
// test.
bool albumNamed(const ALAssetsGroup& group) {
    Value name = group.valueForProperty(ALAssetsGroupPropertyName);
    return name.json().is_string() && name.json().get<std::string>() == ZUVCaptureVideoViewModel::kAlbumName;
}

// The numeric test comes first because an indefinite time sorts above zero in CMTimeCompare and
// would otherwise pass as a usable length.
bool isPositive(CMTime time) {
    return CMTIME_IS_NUMERIC(time) && CMTimeCompare(time, kCMTimeZero) > 0;
}

// Adds every asset the URL names to each album of the app's name.
void addToNamedAlbums(const std::shared_ptr<ALAssetsLibrary>& library, const NSURL& assetURL) {
    // Both lookups answer through callbacks, so the lambdas capture the library by value to keep
    // it alive until the assets and groups have been delivered.
    library->assetForURL(
        assetURL,
        [library](const ALAssetPtr& asset) {
            if (!asset) return;
            library->enumerateGroupsWithTypes(
                ALAssetsGroupAll,
                [asset](const ALAssetsGroupPtr& group, bool*) {
                    // The enumeration ends with a null group, hence the test before the name is
                    // read.
                    if (group && albumNamed(*group))
                        group->addAsset(asset);
                },
                nullptr);
        },
        nullptr);
}

}  // namespace

bool ZUVCaptureVideoViewModel::init() {
    // A folder that cannot be made is only logged and init still succeeds; the trouble then shows
    // up when a file is written.
    createVideoFolderIfNotExist(kSegmentFolder);
    createVideoFolderIfNotExist(kMergeFolder);
    return true;
}

ZUVCaptureVideoViewModel::~ZUVCaptureVideoViewModel() {
    // A segment still being written when the model goes is cancelled, not finished, since nobody
    // is left to list it. The branch comes off afterwards so that the preview's filter, which may
    // outlive the model, keeps no link to it.
    if (recording_ && movieWrite_) movieWrite_->cancelRecording();
    detachBranch();
}

void ZUVCaptureVideoViewModel::createVideoFolderIfNotExist(const std::string& name) const {
    std::string path = documentsFolder(name);
    bool isDirectory = false;
    // A plain file with this name does not count as the folder, so creation is still tried and its
    // failure logged.
    if (NSFileManager::fileExistsAtPath(path, &isDirectory) && isDirectory) return;
    if (!NSFileManager::createDirectoryAtPath(path, true)) Log::error("创建保存视频文件夹失败");
}

// Walks all 501 numbers once, wrapping at the end. With start 499 the tries are 999, then 1000
// (500 % 501 + 500), then 500 (501 % 501 + 500), and so on up to 998.
std::string ZUVCaptureVideoViewModel::getVideoSaveFilePathString() const {
    std::string stamp = DateFormatterCache::stringFromDate(kTimeStampFormat, NSDate::now());
    std::string prefix = documentsFolder(kSegmentFolder) + "/" + stamp;
    auto pathFor = [&](std::uint32_t index) { return prefix + std::to_string(index % kSegmentNumbers + 500) + ".mov"; };
    // Segments of the same second share the stamp, so the number alone tells
    // them apart: from a random start, take the first number that names no
    // file (a kept segment, or one whose removal has not run yet) and no listed
    // segment. A shared name would overwrite a segment, or let a pending
    // removal take the new one.
    const std::uint32_t start = arc4random() % kSegmentNumbers;
    for (std::uint32_t step = 0; step < kSegmentNumbers; ++step) {
        std::string path = pathFor(start + step);
        bool listed = std::any_of(videosArray_.begin(), videosArray_.end(),
                                  [&](const NSURL& url) { return url.path() == path; });
        if (!listed && !NSFileManager::fileExistsAtPath(path)) return path;
    }
    return pathFor(start);  // every number of this second is taken
}

MovieWriterPtr ZUVCaptureVideoViewModel::configWriter(const NSURL& url) const {
    Json settings{{AVVideoCodecKey, AVVideoCodecH264},
                  {AVVideoWidthKey, kSide},
                  {AVVideoHeightKey, kSide},
                  {AVVideoCompressionPropertiesKey, {{AVVideoAverageBitRateKey, kAverageBitRate}}}};
    // The writer's size and the size in the settings both come from kSide and match the square
    // that the crop hands over.
    return MovieWriter::createWithMovieURLFileType(url, CGSizeMake(kSide, kSide), AVFileTypeQuickTimeMovie, settings);
}

const ZUVBeautyFilterPtr& ZUVCaptureVideoViewModel::beautifyFilter() {
    if (!beautifyFilter_) {
        beautifyFilter_ = ZUVBeautyFilter::create();
        beautifyFilter_->setBeautyLevel(0.5);
        beautifyFilter_->setBrightLevel(0.2);
    }
    return beautifyFilter_;
}

// Replaces element_ and pictureSource_, so an earlier branch has to be detached before this call;
// afterwards detachBranch could no longer reach it. The model must already be owned by a
// shared_ptr, because shared_from_this is used below.
void ZUVCaptureVideoViewModel::addWaterMark(const std::shared_ptr<FrameOutput>& filter) {
    if (!blendFilter_) blendFilter_ = NormalBlendFilter::create();
    // The overlay has the size of the uncropped 480 x 640 picture. The mark spans x 390 to 467 and
    // y 10 to 54, so it lies inside the top 480 rows that the crop keeps.
    auto overlay = UIView::create(CGRectMake(0, 0, kSide, 640));
    overlay->setBackgroundColor(UIColor::clearColor());
    auto mark = UIImageView::create(kWatermarkFrame);
    mark->setImage(UIImage::imageNamed(kWatermarkImage));
    overlay->addSubview(mark);
    element_ = UIElementSource::createWithView(overlay);

    // One overlay picture for each picture of the filter, timed like it, so
    // the blend renders once per frame.
    std::weak_ptr<ZUVCaptureVideoViewModel> weakSelf = std::static_pointer_cast<ZUVCaptureVideoViewModel>(shared_from_this());
    std::weak_ptr<UIElementSource> weakElement = element_;
    filter->setFrameProcessingCompletionBlock([weakSelf, weakElement](FrameOutput&, double time) {
        // Only whether the model lives: never its last owner off the main thread.
        if (weakSelf.expired()) return;
        if (auto element = weakElement.lock()) element->updateWithTimestamp(time);
    });
    // The index sets the role in the blend: 0 is the camera picture, 1 the overlay laid on it.
    filter->addTargetAtIndex(blendFilter_, 0);
    element_->addTargetAtIndex(blendFilter_, 1);
    pictureSource_ = filter;
}

// Does nothing while a segment is running or without a filter. The whole branch is wired before
// the writer starts, and recording_ is set last.
void ZUVCaptureVideoViewModel::startCaptureWithFilter(const std::shared_ptr<FrameOutput>& filter) {
    if (recording_ || !filter) return;
    FrameProcessing::purgeUnusedFrameBuffers();
    NSURL url = NSURL::fileURLWithPath(getVideoSaveFilePathString());
    currentVideoUrl_ = url;
    // Taken before the writer exists, so the file is covered from its first byte. deleteLastVideo
    // and deleteAllVideos drop the hold again.
    segmentHolds_[url.path()] = ZUVTmpVideoFiles::hold(url.path());
    movieWrite_ = configWriter(url);
    movieWrite_->setShouldPassthroughAudio(true);
    std::string name = url.path();
    // Captures just the path, so the block neither keeps the model alive nor depends on it.
    movieWrite_->setFailureBlock([name](const std::shared_ptr<NSError>& error) {
        Log::error("segment {} failed: {}", name, error ? error->localizedDescription() : std::string("unknown"));
    });
    if (camera_) {
        camera_->setAudioEncodingTarget(movieWrite_);
        camera_->setFrameRate(kFramesPerSecond);
    }
    // The blend filter is reused from segment to segment. Its old targets must go first, or the
    // previous crop and writer would be fed along with the new ones.
    detachBranch();
    addWaterMark(filter);
    // The region is in fractions of the picture: 0.75 of 640 rows gives 480, the full width stays
    // 480.
    crop_ = CropFilter::createWithCropRegion(CGRectMake(0, 0, 1.0, 0.75));
    blendFilter_->addTarget(crop_);
    crop_->addTarget(movieWrite_);
    if (camera_ && !camera_->isRunning()) camera_->startCameraCapture();
    movieWrite_->startRecording();
    recording_ = true;
}

void ZUVCaptureVideoViewModel::stopCapture() {
    if (!recording_) return;
    // The camera's sound is unhooked only if it still goes to this segment's writer.
    if (camera_ && camera_->audioEncodingTarget() == movieWrite_) camera_->setAudioEncodingTarget(nullptr);
    // The branch comes off before the writer finishes, so no further frame is sent to a writer
    // that is closing its file.
    detachBranch();
    if (movieWrite_) movieWrite_->finishRecording();
    movieWrite_ = nullptr;
    recording_ = false;
    // Listed without waiting for the writer's outcome. trimVideo leaves out a file whose length is
    // unreadable or zero.
    if (currentVideoUrl_) videosArray_.push_back(*currentVideoUrl_);
    FrameProcessing::purgeUnusedFrameBuffers();
}

// Can be called with no branch attached, as at the first start or twice in a row. pictureSource_
// is weak, so a filter that has already gone is skipped.
void ZUVCaptureVideoViewModel::detachBranch() {
    if (auto source = pictureSource_.lock()) {
        source->setFrameProcessingCompletionBlock(nullptr);
        if (blendFilter_) source->removeTarget(blendFilter_);
    }
    pictureSource_.reset();
    if (element_) element_->removeAllTargets();
    if (blendFilter_) blendFilter_->removeAllTargets();
    if (crop_) crop_->removeAllTargets();
}

MovieWriterPtr ZUVCaptureVideoViewModel::movieWrite() const {
    if (movieWrite_) return movieWrite_;
    // Each call between segments builds another writer under a newly chosen path. Callers that
    // want a segment's length must therefore ask before stopCapture, which drops the real writer.
    return MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(getVideoSaveFilePathString()), CGSizeMake(kSide, kSide));
}

void ZUVCaptureVideoViewModel::deleteFile(const NSURL& url) const {
    std::string path = url.path();
    // The block holds a copy of the path and not the model, so the removal still runs when the
    // model has gone. A file that is already missing is not reported as an error.
    DispatchQueue::global()->async([path] {
        if (!NSFileManager::fileExistsAtPath(path)) return;
        if (!NSFileManager::removeItemAtPath(path)) Log::error("删除视频文件出错:{}", path);
    });
}

void ZUVCaptureVideoViewModel::deleteLastVideo() {
    if (videosArray_.empty()) return;
    // The file and the hold are both looked up through the last entry, so it is popped last.
    deleteFile(videosArray_.back());
    segmentHolds_.erase(videosArray_.back().path());
    videosArray_.pop_back();
}

void ZUVCaptureVideoViewModel::deleteAllVideos() {
    if (videosArray_.empty()) return;
    for (const NSURL& url : videosArray_) {
        deleteFile(url);
        segmentHolds_.erase(url.path());
    }
    videosArray_.clear();
}

double ZUVCaptureVideoViewModel::getLastVideoDuration() const {
    if (videosArray_.empty()) return 0;
    double seconds = CMTimeGetSeconds(AVAsset::assetWithURL(videosArray_.back())->duration());
    // An unreadable file can give a length that is not a number; 0 is returned then, so callers
    // can subtract the result from their totals.
    return std::isfinite(seconds) ? seconds : 0;
}

// --- The merge ---

std::string ZUVCaptureVideoViewModel::getVideoMergeFilePathString() const {
    std::string stamp = DateFormatterCache::stringFromDate(kTimeStampFormat, NSDate::now());
    std::string folder = documentsFolder(kMergeFolder) + "/";
    // The lock covers both the check and the insert, so two merges asking at once cannot receive
    // the same path.
    std::lock_guard lock(mergePathsMutex);
    auto& handedOut = mergePathsHandedOut();
    for (int n = 1;; ++n) {
        std::string path = folder + stamp + (n == 1 ? std::string() : "_" + std::to_string(n)) + "merge.mp4";
        if (handedOut.count(path) || NSFileManager::fileExistsAtPath(path)) continue;
        handedOut.insert(path);
        return path;
    }
}

// Builds a composition from videosArray_, sets the volumes, then starts the export. The completion
// is called exactly once by the handler, either with the file or with an error that is not null.
void ZUVCaptureVideoViewModel::trimVideo(MergeCompletion completion, const std::optional<NSURL>& musicURL) {
    auto composition = AVMutableComposition::composition();
    auto videoTrack = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    // The first segment decides whether the merge gets a track for the segments' own sound.
    AVMutableCompositionTrackPtr segmentSound;
    if (!videosArray_.empty() && AVAsset::assetWithURL(videosArray_.front())->lastTrackWithMediaType(AVMediaTypeAudio))
        segmentSound = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);

    CMTime cursor = kCMTimeZero;
    for (const NSURL& url : videosArray_) {
        // Each segment's file is let go before the next is opened.
        auto asset = AVAsset::assetWithURL(url);
        CMTime duration = asset->duration();
        // A skipped segment does not move the cursor, so the next one closes up without a gap.
        if (!isPositive(duration)) continue;
        CMTimeRange range = CMTimeRangeMake(kCMTimeZero, duration);
        videoTrack->insertTimeRange(range, asset->lastTrackWithMediaType(AVMediaTypeVideo), cursor, nullptr);
        // A segment without sound leaves silence in the segments' sound.
        if (segmentSound)
            if (auto sound = asset->lastTrackWithMediaType(AVMediaTypeAudio))
                segmentSound->insertTimeRange(range, sound, cursor, nullptr);
        cursor = CMTimeAdd(cursor, duration);
    }
    CMTime total = cursor;

    auto audioMix = AVMutableAudioMix::audioMix();
    std::vector<AVMutableAudioMixInputParametersPtr> parameters;
    if (musicURL) {
        auto music = AVAsset::assetWithURL(*musicURL);
        CMTime musicDuration = music->duration();
        auto musicSound = music->firstTrackWithMediaType(AVMediaTypeAudio);
        // A song without a readable length or sound is left out (looping
        // it would never end).
        if (musicSound && isPositive(musicDuration) && isPositive(total)) {
            auto musicTrack = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
            CMTime remaining = total, at = kCMTimeZero;
            // Whole repeats go in while the song is shorter than what is left. A 10 s song under
            // 25 s goes in at 0 and 10, then its first 5 s at 20. Under exactly 20 s the loop runs
            // once and the last insert is the full song, so no empty piece is added.
            while (CMTimeCompare(musicDuration, remaining) < 0) {
                musicTrack->insertTimeRange(CMTimeRangeMake(kCMTimeZero, musicDuration), musicSound, at, nullptr);
                at = CMTimeAdd(at, musicDuration);
                remaining = CMTimeSubtract(remaining, musicDuration);
            }
            musicTrack->insertTimeRange(CMTimeRangeMake(kCMTimeZero, remaining), musicSound, at, nullptr);
            auto volume = AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(musicTrack);
            // With the original sound on, the music drops to a tenth beneath it; with it off, the
            // music plays in full and the segments' track is muted below.
            volume->setVolume(originalSound_ ? 0.1f : 1.0f, kCMTimeZero);
            parameters.push_back(volume);
        }
    }
    if (segmentSound) {
        auto volume = AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(segmentSound);
        volume->setVolume(originalSound_ ? 1.0f : 0.0f, kCMTimeZero);
        parameters.push_back(volume);
    }
    audioMix->inputParameters = parameters;

    NSURL output = NSURL::fileURLWithPath(getVideoMergeFilePathString());
    // Set before the export starts, so a value here does not mean that the file exists; the
    // completion's URL does.
    finalUrl_ = output;
    exporter_ = AVAssetExportSession::exportSessionWithAsset(composition, AVAssetExportPresetMediumQuality);
    exporter_->outputURL = output;
    exporter_->outputFileType = AVFileTypeMPEG4;
    exporter_->shouldOptimizeForNetworkUse = true;
    exporter_->timeRange = CMTimeRangeMake(kCMTimeZero, total);
    exporter_->audioMix = audioMix;
    // Held weakly so that the handler does not keep the session alive. If exporter_ has been
    // replaced and the session is gone, the failure branch reports the general error.
    std::weak_ptr<AVAssetExportSession> weakExporter = exporter_;
    exporter_->exportAsynchronouslyWithCompletionHandler([weakExporter, completion = std::move(completion), output] {
        auto exporter = weakExporter.lock();
        if (exporter && exporter->status() == AVAssetExportSessionStatusCompleted) {
            // The caller is told before the album copy begins, so the copy's outcome cannot delay
            // or fail the merge.
            if (completion) completion(output, nullptr);
            copyToAlbum(output);
            return;
        }
        std::shared_ptr<NSError> error = exporter ? exporter->error() : nullptr;
        if (!error) error = NSError::create("ZUVCaptureVideoViewModel", -1, {{NSLocalizedDescriptionKey, "合成视频失败"}});
        Log::error("merge {} failed: {}", output.path(), error->localizedDescription());
        if (completion) completion(std::nullopt, error);
    });
}

UIImagePtr ZUVCaptureVideoViewModel::getFirstImage() {
    if (videosArray_.empty()) return nullptr;
    const NSURL& first = videosArray_.front();
    // The generator is kept and reused while the first segment stays the same; it is rebuilt once
    // that segment has been deleted and another took its place.
    if (!imageGenerator_ || imageGeneratorURL_ != first) {
        imageGenerator_ = AVAssetImageGenerator::create(AVAsset::assetWithURL(first));
        imageGeneratorURL_ = first;
        if (imageGenerator_) imageGenerator_->maximumSize = CGSizeMake(kCoverMaximumSide, kCoverMaximumSide);
    }
    if (!imageGenerator_) return nullptr;
    CMTime duration = imageGenerator_->asset()->duration();
    // Uses the file's own timescale: at 600 units a second, 0.2 s is 120 units. Without a valid
    // timescale, 600 is assumed.
    CMTime at = duration.timescale > 0 ? CMTimeMake(static_cast<std::int64_t>(duration.timescale * kCoverSeconds), duration.timescale)
                                       : CMTimeMakeWithSeconds(kCoverSeconds, 600);
    CGImagePtr frame = imageGenerator_->copyCGImageAtTime(at, nullptr, nullptr);
    if (!frame) return nullptr;
    // On a screen with a scale above 1 the picture counts as double density, so 960 pixels measure
    // 480 points.
    return UIImage::imageWithCGImage(frame, UIScreen::mainScreen()->scale() > 1 ? 2.0 : 1.0);
}

void ZUVCaptureVideoViewModel::createAlbumInPhoneAlbum() {
    auto library = ALAssetsLibrary::create();
    // Shared between the callbacks because they may run after this function has returned. The null
    // group marks the end of the list, and only then is it known that no album matched.
    auto found = std::make_shared<bool>(false);
    library->enumerateGroupsWithTypes(
        ALAssetsGroupAlbum,
        [library, found](const ALAssetsGroupPtr& group, bool*) {
            if (group) {
                if (albumNamed(*group)) *found = true;
                return;
            }
            if (!*found) library->addAssetsGroupAlbumWithName(kAlbumName, nullptr, nullptr);
        },
        nullptr);
}

void ZUVCaptureVideoViewModel::copyToAlbum(const NSURL& mergedURL) {
    createAlbumInPhoneAlbum();
    auto library = ALAssetsLibrary::create();
    // Without this test passing nothing is copied, and the merged file stays where the export put
    // it.
    if (!library->videoAtPathIsCompatibleWithSavedPhotosAlbum(mergedURL)) {
        Log::error("该视频不能被写入相册");
        return;
    }
    library->writeVideoAtPathToSavedPhotosAlbum(
        mergedURL, [library](const std::optional<NSURL>& assetURL, const std::shared_ptr<NSError>& error) {
            if (error) Log::error("视频保存到相册失败");
            if (!assetURL) return;
            NSURL written = *assetURL;
            // Asking for the album again yields its group when it is newly made. The library gives
            // a null group if the name is already taken, so the asset is then added by searching
            // the groups by name, as it is after an error.
            library->addAssetsGroupAlbumWithName(
                kAlbumName,
                [library, written](const ALAssetsGroupPtr& group) {
                    if (!group) {
                        addToNamedAlbums(library, written);
                        return;
                    }
                    library->assetForURL(
                        written,
                        [group](const ALAssetPtr& asset) {
                            if (asset) group->addAsset(asset);
                        },
                        nullptr);
                },
                [library, written](const std::shared_ptr<NSError>&) { addToNamedAlbums(library, written); });
        });
}
