#pragma once
// Still pictures from an asset's video, for covers, the cover chooser and
// the trimmer's strip: one at a time on the caller's thread, or many times
// in one call decoded on a worker, with one completion per time on the
// main queue, in the order asked.
//
// The settings are read when a request starts. A generator keeps its file
// open and its decoder where it stopped, so times asked in order are cheap.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AVAsset.h"
#include "CGImage.h"
#include "CMTime.h"
#include "Geometry.h"
#include "NSError.h"
#include "NSObject.h"

enum AVAssetImageGeneratorResult : int64_t {
    AVAssetImageGeneratorSucceeded = 0,
    AVAssetImageGeneratorFailed = 1,
    AVAssetImageGeneratorCancelled = 2,
};

class AVAssetImageGenerator : public NSObject {
public:
    // Null without an asset.
    static std::shared_ptr<AVAssetImageGenerator> create(const AVAssetPtr& asset);
    static std::shared_ptr<AVAssetImageGenerator> assetImageGeneratorWithAsset(const AVAssetPtr& asset) {
        return create(asset);
    }
    virtual bool initWithAsset(const AVAssetPtr& asset);

    const AVAssetPtr& asset() const { return asset_; }

    // Turn the picture as the video track's transform says (portrait
    // recordings come out upright).
    bool appliesPreferredTrackTransform = false;
    // The picture is scaled down to fit, aspect kept, never enlarged; zero
    // (or a zero side) leaves it free.
    CGSize maximumSize = CGSizeZero;
    // How far from the requested time the picture may lie. Zero both ways
    // gives the picture shown at that time; the default (infinite) allows
    // the nearest key frame, which is much cheaper to decode.
    CMTime requestedTimeToleranceBefore = kCMTimePositiveInfinity;
    CMTime requestedTimeToleranceAfter = kCMTimePositiveInfinity;

    // Blocks the caller while the picture is decoded. Null with an error
    // when there is no picture; `actualTime` gets the picture's own time.
    // A remote file is never read on the main thread, whose run loop brings
    // its bytes: there the answer is an error.
    CGImagePtr copyCGImageAtTime(CMTime requestedTime, CMTime* actualTime, std::shared_ptr<NSError>* error);

    using CompletionHandler = std::function<void(CMTime requestedTime, const CGImagePtr& image, CMTime actualTime,
                                                 AVAssetImageGeneratorResult result,
                                                 const std::shared_ptr<NSError>& error)>;
    // Returns at once; `handler` runs on the main queue once per time, in
    // order, successful or not.
    void generateCGImagesAsynchronouslyForTimes(std::vector<CMTime> requestedTimes, CompletionHandler handler);
    // Times not yet started complete as cancelled.
    void cancelAllCGImageGeneration();

private:
    struct Engine;
    AVAssetPtr asset_;
    std::shared_ptr<Engine> engine_;
};
