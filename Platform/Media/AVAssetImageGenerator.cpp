/*
 * Serves still pictures two ways, blocking or in a batch on the global queue, and both end in
 * Engine::copy, which opens the asset once and decodes under one mutex. The settings are copied
 * before any work starts, so changing the generator later does not touch a running batch.
 * Cancelling only raises a counter: a batch stops decoding when the counter differs from the value
 * it had when the batch was requested, so later requests are unaffected.
 */
#include "AVAssetImageGenerator.h"

#include <mutex>

#include "AVError.h"
#include "DispatchQueue.h"
#include "NSRunLoop.h"
#include "StillFrameReader.h"

namespace {

// The generator's settings as they stand when a request starts.
StillRequest settingsOf(const AVAssetImageGenerator& generator) {
    StillRequest settings;
    settings.toleranceBefore = toleranceSeconds(generator.requestedTimeToleranceBefore);
    settings.toleranceAfter = toleranceSeconds(generator.requestedTimeToleranceAfter);
    settings.maximumSize = generator.maximumSize;
    settings.appliesPreferredTransform = generator.appliesPreferredTrackTransform;
    return settings;
}

}  // namespace

// What the requests share, also with a batch still running after the
// generator is gone: the open file with its decoder, one request at a time.
struct AVAssetImageGenerator::Engine {
    AVAssetPtr asset;
    // Guards opened, reader and openError. The cancellation counter is atomic instead, so
    // cancelling never waits for a decode.
    std::mutex mutex;
    bool opened = false;
    std::unique_ptr<StillFrameReader> reader;
    std::shared_ptr<NSError> openError;
    std::atomic<std::uint64_t> cancellations{0};

    CGImagePtr copy(CMTime requestedTime, const StillRequest& settings, CMTime* actualTime,
                    std::shared_ptr<NSError>* error) {
        // Held through the decode: a blocking caller waits for the picture a batch is working on,
        // but can get in between two of its times.
        std::lock_guard lock(mutex);
        // The main run loop brings a remote file's bytes: waiting for them
        // here would wait for ever.
        if (asset->isRemote() && isMainThread()) {
            if (error) *error = AVErrorMake(AVErrorDecodeFailed, "The video's pictures cannot be read now.",
                                            "a remote file is not read on the main thread");
            return nullptr;
        }
        // The file gets one attempt. The flag is set before trying, so after a failed open each
        // later request returns the kept openError without touching the file again.
        if (!opened) {
            opened = true;
            if (auto source = asset->openSource(&openError)) {
                reader = StillFrameReader::open(std::move(source), asset->mediaLimits(), &openError);
            }
            if (reader) asset->adoptFacts(reader->facts());
        }
        if (!reader) {
            if (error) *error = openError;
            return nullptr;
        }
        // The shared settings carry no time of their own; a copy per call lets a batch reuse them
        // for each of its times.
        StillRequest request = settings;
        request.seconds = CMTimeGetSeconds(requestedTime);  // not finite for a time that is not a number
        double actualSeconds = 0;
        CGImagePtr image = reader->copyImage(request, &actualSeconds, error);
        // actualTime is written only when there is a picture, in the video track's timescale, or
        // 600 without one: 0.5 seconds at 600 becomes 300/600.
        if (image && actualTime) {
            const MediaTrackFacts* video = reader->facts().firstTrack(MediaKind::Video);
            *actualTime = CMTimeMakeWithSeconds(actualSeconds, video ? video->timescale : 600);
        }
        return image;
    }
};

std::shared_ptr<AVAssetImageGenerator> AVAssetImageGenerator::create(const AVAssetPtr& asset) {
    return createObject<AVAssetImageGenerator>(
        [&](AVAssetImageGenerator& generator) { return generator.initWithAsset(asset); });
}

bool AVAssetImageGenerator::initWithAsset(const AVAssetPtr& asset) {
    if (!NSObject::init() || !asset) return false;
    asset_ = asset;
    engine_ = std::make_shared<Engine>();
    engine_->asset = asset;
    return true;
}

CGImagePtr AVAssetImageGenerator::copyCGImageAtTime(CMTime requestedTime, CMTime* actualTime,
                                                    std::shared_ptr<NSError>* error) {
    StillRequest settings = settingsOf(*this);
    // The caller's error is written on each call, also after a success, so an error left from an
    // earlier call does not linger.
    std::shared_ptr<NSError> failure;
    CGImagePtr image = engine_->copy(requestedTime, settings, actualTime, &failure);
    if (error) *error = failure;
    return image;
}

void AVAssetImageGenerator::generateCGImagesAsynchronouslyForTimes(std::vector<CMTime> requestedTimes,
                                                                   CompletionHandler handler) {
    StillRequest settings = settingsOf(*this);
    auto shared = std::make_shared<CompletionHandler>(std::move(handler));
    // Taken on the caller's thread, so a cancel that comes before the worker has even started
    // still counts for this batch.
    std::uint64_t generation = engine_->cancellations.load();
    DispatchQueue::global()->async([engine = engine_, times = std::move(requestedTimes), settings, shared, generation] {
        for (CMTime time : times) {
            CGImagePtr image;
            CMTime actualTime = kCMTimeZero;
            std::shared_ptr<NSError> error;
            auto result = AVAssetImageGeneratorCancelled;
            // With five times and a cancel while the second is being decoded, the second is still
            // delivered as decoded; the third to fifth skip the engine and complete as cancelled,
            // with a null image and time zero.
            if (engine->cancellations.load() == generation) {
                image = engine->copy(time, settings, &actualTime, &error);
                result = image ? AVAssetImageGeneratorSucceeded : AVAssetImageGeneratorFailed;
            }
            DispatchQueue::main()->async([shared, time, image, actualTime, result, error] {
                if (*shared) (*shared)(time, image, actualTime, result, error);
            });
        }
    });
}

void AVAssetImageGenerator::cancelAllCGImageGeneration() {
    ++engine_->cancellations;
}
