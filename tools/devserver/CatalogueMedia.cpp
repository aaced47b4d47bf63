/*
 * Makes clip files and still pictures on demand for the sample clips. A still first looks in the
 * memory cache, then gets the clip's file, decodes one frame and stores it as JPEG. Clips and
 * songs share one path to the file maker, under one mutex, while a second mutex guards the stills;
 * the two are never held together.
 */
#include "CatalogueMedia.h"

#include <cmath>

#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "ImageCodec.h"
#include "Log.h"
#include "NSURL.h"

SampleMediaOptions CatalogueMedia::optionsFor(const SampleClip& clip) {
    SampleMediaOptions options;
    options.width = clip.width;
    options.height = clip.height;
    options.durationSeconds = clip.seconds;
    options.framesPerSecond = kFramesPerSecond;
    options.keyFrameIntervalSeconds = 1;
    options.background = {clip.red, clip.green, clip.blue};
    // A portrait clip stored turned, as a phone held upright records, so
    // players and covers meet the file's transform too.
    if (clip.rotated) options.rotation = 90;
    return options;
}

std::string CatalogueMedia::clipFile(const SampleClip& clip) { return soundFile(optionsFor(clip)); }

std::string CatalogueMedia::soundFile(const SampleMediaOptions& options) {
    // Held through the whole making, so a second request for the same options waits and then finds
    // the file in the cache folder.
    std::lock_guard lock(makingMutex_);
    std::shared_ptr<NSError> error;
    std::string path = SampleMedia::cachedSample(folder_, options, &error);
    if (path.empty())
        Log::error("cannot make the sample clip {} in {}: {}", options.description(), folder_,
                   error ? error->localizedDescription() : "no reason given");
    return path;
}

std::shared_ptr<const std::vector<std::uint8_t>> CatalogueMedia::still(const SampleClip& clip, double second) {
    // Whole milliseconds make a dependable key where doubles would not: 1.5 s becomes 1500, and
    // 2.0004 s shares 2000 with 2 s. The clip counts by name alone, so names must be distinct.
    const auto key = std::make_pair(clip.name, static_cast<int64_t>(std::llround(second * 1000)));
    {
        // Released before the slow decoding, so stills already made can be served meanwhile.
        std::lock_guard lock(stillsMutex_);
        auto found = stills_.find(key);
        if (found != stills_.end()) return found->second;
    }
    std::string path = clipFile(clip);
    if (path.empty()) return nullptr;
    auto generator = AVAssetImageGenerator::create(AVAsset::assetWithURL(NSURL::fileURLWithPath(path)));
    if (!generator) return nullptr;
    generator->appliesPreferredTrackTransform = true;
    // Zero tolerance on both sides asks for the frame at that very moment instead of a nearby key
    // frame.
    generator->requestedTimeToleranceBefore = kCMTimeZero;
    generator->requestedTimeToleranceAfter = kCMTimeZero;
    std::shared_ptr<NSError> error;
    // At 600 units a second, one frame at 24 frames per second is exactly 25 units.
    CGImagePtr image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(second, 600), nullptr, &error);
    if (!image) {
        Log::error("cannot take a still of {} at {} s: {}", clip.name, second,
                   error ? error->localizedDescription() : "no reason given");
        // Failures are not stored, so the next request tries again.
        return nullptr;
    }
    auto jpeg = std::make_shared<const std::vector<std::uint8_t>>(ImageCodec::encodeJPEG(*image, 0.8));
    std::lock_guard lock(stillsMutex_);
    // Another request may have made it meanwhile; either picture is the same.
    return stills_.emplace(key, std::move(jpeg)).first->second;
}
