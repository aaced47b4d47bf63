/*
 * Exports a range of a video with a watermark drawn into it, and takes a cover picture from the
 * result. cropVideo copies the range into a composition and connects a graph in which movie_ feeds
 * gaosifilter_, that feeds blendFilter_ together with the watermark, and the blend feeds write_.
 * When the writer reports the end, writerEnded takes the graph apart, closes the file and calls
 * the completion on the main queue. Each run has a number from generation_; starting another run
 * or calling clearCache changes it, and callbacks with an older number are dropped.
 */
#include "ZUVTrimVideoViewControllerModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AVMediaFormat.h"
#include "AVMutableComposition.h"
#include "AVVideoSettings.h"
#include "DateFormatterCache.h"
#include "DispatchQueue.h"
#include "FrameProcessing.h"
#include "Log.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIScreen.h"

namespace {

constexpr const char* kTrimStampFormat = "yyyyMMddHHmmss";
constexpr const char* kTrimErrorDomain = "ZUVTrimVideoViewControllerModel";
// Sides a writer is given: a picture beyond this is not a phone's video.
constexpr double kTrimLargestSide = 8192;

std::shared_ptr<NSError> trimExportError(const std::string& reason) {
    return NSError::create(kTrimErrorDomain, -1, {{NSLocalizedDescriptionKey, reason}});
}

// The comparison is exact and covers the four turning terms only; the translation part of the
// matrix is ignored.
bool sameTurn(CGAffineTransform t, double a, double b, double c, double d) {
    return t.a == a && t.b == b && t.c == c && t.d == d;
}

void keepScreenAwake(bool disabled) {
    if (auto application = UIApplication::sharedApplication()) application->setIdleTimerDisabled(disabled);
}

// Screens with a scale of 3 also get 2, so the cover's scale is 1 or 2.
double coverScale() { return UIScreen::mainScreen()->scale() > 1 ? 2.0 : 1.0; }

}  // namespace

bool ZUVTrimVideoViewControllerModel::init() {
    std::string folder = Sandbox::documentsPath() + "/" + kVideoFolder;
    bool isDirectory = false;
    // A plain file standing at the folder's path does not count as the folder. A failure to create
    // it is logged and the model is still made.
    if (!(NSFileManager::fileExistsAtPath(folder, &isDirectory) && isDirectory) &&
        !NSFileManager::createDirectoryAtPath(folder, true))
        Log::error("创建保存视频文件夹失败");
    tempVideoPath_ = getVideoPathString(kTempFileName);
    return true;
}

// clearCache also runs during destruction, so neither it nor detachStages may call
// shared_from_this, which no longer works there.
ZUVTrimVideoViewControllerModel::~ZUVTrimVideoViewControllerModel() { clearCache(); }

std::string ZUVTrimVideoViewControllerModel::getVideoPathString(const std::string& fileName) const {
    return Sandbox::documentsPath() + "/" + kVideoFolder + "/" + fileName;
}

// The stamp is no finer than a second, so a counter separates exports made within the same one: if
// the name ending in _1 is taken, _2 is tried, and so on until a free one is found.
std::string ZUVTrimVideoViewControllerModel::newOutputPath() const {
    std::string stamp = DateFormatterCache::stringFromDate(kTrimStampFormat, NSDate::now());
    for (int n = 1;; ++n) {
        std::string path = getVideoPathString(stamp + "_" + std::to_string(n) + kOutputSuffix);
        if (!NSFileManager::fileExistsAtPath(path)) return path;
    }
}

void ZUVTrimVideoViewControllerModel::deleteTempFile() const {
    if (!NSFileManager::fileExistsAtPath(tempVideoPath_)) {
        Log::debug("not find the video to delete");
        return;
    }
    if (!NSFileManager::removeItemAtPath(tempVideoPath_))
        Log::error("video deleted error, {}", "the file could not be removed");
}

// Squares become 480 by 480 and exact 16:9 pictures 640 by 360: 1920 / 1080 gives precisely this
// double. Everything else keeps its size, including upright 1080 by 1920 and the slightly
// different 1920 by 1088.
CGSize ZUVTrimVideoViewControllerModel::sizeAtaptor(CGSize size) {
    if (size.width == size.height) return CGSizeMake(480, 480);
    if (size.width / size.height == 1.7777777777777777) return CGSizeMake(640, 360);
    return size;
}

int ZUVTrimVideoViewControllerModel::rotationOfTransform(CGAffineTransform t) {
    if (sameTurn(t, 0, 1, -1, 0)) return 90;
    if (sameTurn(t, 0, -1, 1, 0)) return 270;
    if (sameTurn(t, 1, 0, 0, 1)) return 0;
    // This is the answer for every matrix not matched above, so a mirrored picture also counts as
    // 180.
    return 180;
}

// Works in the coordinates of the stored, unturned picture. The file carries the source's
// transform and players turn the whole picture, so the mark is turned the opposite way to look
// upright.
void ZUVTrimVideoViewControllerModel::layWatermark(UIImageView& mark, int rotation, CGSize size) {
    double k = size.height / 480;
    constexpr double degree = std::numbers::pi / 180;
    switch (rotation) {
    case 90:
        // The frame is set before the transform, because a view's frame is no longer reliable once
        // it is turned. For a 640 by 360 picture k is 0.75, which gives a mark of 57.75 by 33 at y
        // 15.
        mark.setFrame(CGRectMake(-10, 20 * k, 77 * k, 44 * k));
        mark.setTransform(CGAffineTransformMakeRotation(-90 * degree));
        break;
    case 270:
        mark.setFrame(CGRectMake(573, 410, 77, 44));
        mark.setTransform(CGAffineTransformMakeRotation(-270 * degree));
        break;
    case 0:
        // At a width of 640 the mark starts at 550 and ends at 627, 13 points from the right edge.
        mark.setFrame(CGRectMake(size.width - 90, 10, 77, 44));
        break;
    default:
        mark.setFrame(CGRectMake(10, 430, 77, 44));
        mark.setTransform(CGAffineTransformMakeRotation(-180 * degree));
        break;
    }
}

void ZUVTrimVideoViewControllerModel::cropVideo(const AVAssetPtr& asset, double startTime, double stopTime,
                                                Completion completion) {
    deleteTempFile();
    keepScreenAwake(true);
    std::uint64_t generation = ++generation_;
    // Failures are reported through the main queue, never from inside cropVideo, so the caller has
    // finished its own setup when the completion runs. A run replaced in the meantime stays
    // silent.
    auto failNow = [this, completion, generation](const std::string& reason) {
        Log::error("trim export failed: {}", reason);
        auto weakSelf = std::weak_ptr<ZUVTrimVideoViewControllerModel>(
            std::static_pointer_cast<ZUVTrimVideoViewControllerModel>(shared_from_this()));
        DispatchQueue::main()->async([weakSelf, completion, reason, generation] {
            auto self = weakSelf.lock();
            if (!self || generation != self->generation_) return;
            keepScreenAwake(false);
            if (completion) completion(std::nullopt, trimExportError(reason));
        });
    };

    AVAssetTrackPtr sourceVideo = asset ? asset->firstTrackWithMediaType(AVMediaTypeVideo) : nullptr;
    AVAssetTrackPtr sourceAudio = asset ? asset->firstTrackWithMediaType(AVMediaTypeAudio) : nullptr;
    CMTime duration = asset ? asset->duration() : kCMTimeZero;
    std::int32_t scale = duration.timescale > 0 ? duration.timescale : 600;
    // A null asset ends here too, since it has no video track. Missing sound is no failure; the
    // audio steps below are skipped.
    if (!sourceVideo) return failNow("the video has no picture");
    // The range stays inside the video, whatever the caller asks.
    double length = CMTIME_IS_NUMERIC(duration) ? CMTimeGetSeconds(duration) : 0;
    // With a 10 second video, a request for -1 to 12 becomes 0 to 10. A start that is not finite
    // becomes 0 and such a stop becomes the full length.
    startTime = std::isfinite(startTime) ? std::max(startTime, 0.0) : 0;
    stopTime = std::isfinite(stopTime) ? std::min(stopTime, length) : length;
    if (!(stopTime > startTime)) return failNow("the range is empty");

    auto composition = AVMutableComposition::composition();
    // The second time is a duration, not an end: 3 to 8 seconds becomes a start of 3 and a length
    // of 5. Sound and picture use the same range and both go in at zero, which keeps them
    // together.
    CMTimeRange range = CMTimeRangeMake(CMTimeMakeWithSeconds(startTime, scale),
                                        CMTimeMakeWithSeconds(stopTime - startTime, scale));
    if (sourceAudio)
        composition->addMutableTrackWithMediaType(AVMediaTypeAudio)->insertTimeRange(range, sourceAudio, kCMTimeZero, nullptr);
    auto videoTrack = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    videoTrack->insertTimeRange(range, sourceVideo, kCMTimeZero, nullptr);

    CGAffineTransform transform = sourceVideo->preferredTransform();
    int rotation = rotationOfTransform(transform);
    CGSize size = sizeAtaptor(videoTrack->naturalSize());
    int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    // Checked before this run builds its stages, so a refusal leaves nothing of its own to take
    // apart.
    if (!(width >= 2 && height >= 2 && width <= kTrimLargestSide && height <= kTrimLargestSide))
        return failNow("the picture size is unusable");

    movie_ = MovieSource::createWithAsset(composition);
    movie_->setPlayAtActualSpeed(true);
    gaosifilter_ = GaussianBlurFilter::create();
    // With a radius of 0 the picture passes without blur. The stage still matters: it feeds the
    // blend, and its completion block drives the watermark.
    gaosifilter_->setBlurRadiusInPixels(0);
    movie_->addTarget(gaosifilter_);
    FrameProcessing::purgeUnusedFrameBuffers();

    blendFilter_ = NormalBlendFilter::create();
    gaosifilter_->addTarget(blendFilter_);

    auto overlay = UIView::create(CGRectMake(0, 0, size.width, size.height));
    overlay->setBackgroundColor(UIColor::clearColor());
    auto mark = UIImageView::create(CGRectZero);
    mark->setImage(UIImage::imageNamed(kWatermarkImage));
    layWatermark(*mark, rotation, size);
    overlay->addSubview(mark);
    smallLogo_ = mark;
    markElement_ = UIElementSource::createWithView(overlay);
    std::weak_ptr<UIElementSource> weakElement = markElement_;
    // The watermark is sent on again for every picture frame with that frame's time, so the blend
    // has a matching pair. The weak pointer keeps the filter from holding the element alive.
    gaosifilter_->setFrameProcessingCompletionBlock([weakElement](FrameOutput&, double time) {
        if (auto element = weakElement.lock()) element->updateWithTimestamp(time);
    });
    markElement_->addTarget(blendFilter_);

    Json settings{{AVVideoCodecKey, AVVideoCodecH264},
                  {AVVideoWidthKey, width},
                  {AVVideoHeightKey, height},
                  {AVVideoCompressionPropertiesKey, {{AVVideoAverageBitRateKey, kAverageBitRate}}}};
    NSURL output = NSURL::fileURLWithPath(newOutputPath());
    write_ = MovieWriter::createWithMovieURLFileType(output, size, AVFileTypeQuickTimeMovie, settings);
    write_->setEncodingLiveVideo(false);
    // Without a sound track the writer is neither told to expect audio nor connected to the
    // movie's sound.
    write_->setShouldPassthroughAudio(sourceAudio != nullptr);
    if (sourceAudio) movie_->setAudioEncodingTarget(write_);
    // The frames are written unturned, so the source's transform has to travel with the file for
    // it to play upright.
    write_->setTransform(transform);
    blendFilter_->addTarget(write_);
    movie_->enableSynchronizedEncodingUsingMovieWriter(write_);

    // The writer says the movie has ended (or that writing failed) on a
    // queue of the graph; the rest happens on the main queue.
    auto weakSelf = std::weak_ptr<ZUVTrimVideoViewControllerModel>(
        std::static_pointer_cast<ZUVTrimVideoViewControllerModel>(shared_from_this()));
    write_->setCompletionBlock([weakSelf, generation, output, completion] {
        DispatchQueue::main()->async([weakSelf, generation, output, completion] {
            if (auto self = weakSelf.lock()) self->writerEnded(generation, output, completion);
        });
    });
    // The system's writer refuses a path that already exists. Recording then starts before the
    // source, so that the first frames find a writer ready.
    NSFileManager::removeItemAtPath(output.path());
    write_->startRecording();
    movie_->startProcessing();
}

void ZUVTrimVideoViewControllerModel::writerEnded(std::uint64_t generation, const NSURL& output,
                                                  const Completion& completion) {
    // A missing writer means that this run was already taken apart, so a second report does
    // nothing.
    if (generation != generation_ || !write_) return;
    // detachStages clears write_, so the writer is held here for closing the file. The source's
    // error is also read before the movie is stopped.
    MovieWriterPtr writer = write_;
    std::shared_ptr<NSError> sourceError = movie_ ? movie_->error() : nullptr;
    detachStages();
    auto weakSelf = std::weak_ptr<ZUVTrimVideoViewControllerModel>(
        std::static_pointer_cast<ZUVTrimVideoViewControllerModel>(shared_from_this()));
    writer->finishRecordingWithCompletionHandler(
        [weakSelf, generation, output, completion, sourceError](const std::shared_ptr<NSError>& written) {
            // An error while reading the source goes before one from the writer, as it is the
            // earlier cause.
            std::shared_ptr<NSError> error = sourceError ? sourceError : written;
            DispatchQueue::main()->async([weakSelf, generation, output, completion, error] {
                auto self = weakSelf.lock();
                // Closing the file takes time, and clearCache or another cropVideo may have run
                // meanwhile, so the number is checked a second time.
                if (!self || generation != self->generation_) return;
                self->deleteTempFile();
                FrameProcessing::purgeUnusedFrameBuffers();
                keepScreenAwake(false);
                if (error) Log::error("trim export failed: {}", error->localizedDescription());
                if (!completion) return;
                if (error) completion(std::nullopt, error);
                else completion(output, nullptr);
            });
        });
}

// Unplugs the writer first so that no more frames reach it while it is being closed. Each pointer
// is tested, so this also works on a graph that is only partly built.
void ZUVTrimVideoViewControllerModel::detachStages() {
    if (blendFilter_ && write_) blendFilter_->removeTarget(write_);
    if (movie_ && gaosifilter_) movie_->removeTarget(gaosifilter_);
    if (gaosifilter_ && blendFilter_) gaosifilter_->removeTarget(blendFilter_);
    if (gaosifilter_) gaosifilter_->setFrameProcessingCompletionBlock(nullptr);
    if (markElement_) markElement_->removeAllTargets();
    if (movie_) {
        movie_->endProcessing();
        movie_->setAudioEncodingTarget(nullptr);
    }
    // A null writer marks the graph as taken apart. The other stages stay until the next run
    // replaces them, which keeps the movie's progress readable.
    write_ = nullptr;
}

void ZUVTrimVideoViewControllerModel::clearCache() {
    // The number changes even without a writer: a run already closing its file has write_ cleared,
    // yet its completion must still be dropped.
    ++generation_;
    if (!write_) return;
    MovieWriterPtr writer = write_;
    detachStages();
    writer->finishRecording();
    deleteTempFile();
}

UIImagePtr ZUVTrimVideoViewControllerModel::getFirstImage(const NSURL& url) {
    // One generator per file: every export has a file of its own.
    if (!imageGenerator_ || !imageGenerator_->asset() || imageGenerator_->asset()->URL() != url) {
        imageGenerator_ = AVAssetImageGenerator::create(AVAsset::assetWithURL(url));
        if (!imageGenerator_) return nullptr;
        // Without this the cover of a turned video would lie on its side, because the frames are
        // stored unturned.
        imageGenerator_->appliesPreferredTrackTransform = true;
        imageGenerator_->maximumSize = CGSizeMake(kCoverMaximumSide, kCoverMaximumSide);
    }
    // The very first moment may yield no picture, so one tick later is tried as well: with a
    // timescale of 600 that is 1/600 of a second. The result is null if both fail.
    CGImagePtr frame = imageGenerator_->copyCGImageAtTime(kCMTimeZero, nullptr, nullptr);
    if (!frame) {
        Log::error("get the videoCover failed,the first time,trying again...");
        std::int32_t scale = imageGenerator_->asset()->duration().timescale;
        frame = imageGenerator_->copyCGImageAtTime(CMTimeMake(1, scale > 0 ? scale : 600), nullptr, nullptr);
    }
    if (!frame) return nullptr;
    return UIImage::imageWithCGImage(frame, coverScale());
}
