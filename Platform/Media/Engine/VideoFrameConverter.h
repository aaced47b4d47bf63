#pragma once
// Decoded pictures to bitmaps: colour conversion, scaling down to a maximum
// size and turning by quarter turns, as a still or a video layer needs them.
// Keeps its scaler between calls; one thread at a time. A converter that
// makes picture after picture (playback) reuses the memory of the pictures
// it made once they are released.
#include <cstdint>
#include <memory>
#include <vector>

#include "CGImage.h"
#include "FFmpeg.h"
#include "Geometry.h"
#include "NSError.h"
#include "PixelMemoryPool.h"

class VideoFrameConverter {
public:
    VideoFrameConverter() = default;
    // Pictures made from `pictureMemory`'s blocks, given back when released.
    explicit VideoFrameConverter(std::shared_ptr<PixelMemoryPool> pictureMemory);
    ~VideoFrameConverter();
    VideoFrameConverter(const VideoFrameConverter&) = delete;
    VideoFrameConverter& operator=(const VideoFrameConverter&) = delete;

    // The size of the bitmap for a picture of `pictureSize` turned by
    // `quarterTurns` clockwise and fitted into `maximumSize` (a side of 0
    // leaves that side free), aspect kept, never enlarged.
    static CGSize outputSize(CGSize pictureSize, int quarterTurns, CGSize maximumSize);

    // Null with an error for a picture the scaler cannot take.
    CGImagePtr imageFromFrame(const AVFrame& frame, int quarterTurns, CGSize maximumSize,
                              std::shared_ptr<NSError>* error);
    // The picture turned and scaled to `size` (upright; aspect as given),
    // larger or smaller, in one pass of the scaler.
    CGImagePtr imageFromFrameToSize(const AVFrame& frame, int quarterTurns, CGSize size,
                                    std::shared_ptr<NSError>* error);

    // The largest side a picture is made with.
    static constexpr int kLargestSide = 4096;

private:
    CGImagePtr convert(const AVFrame& frame, int quarterTurns, CGSize shown, std::shared_ptr<NSError>* error);

    struct ScalerSetup {
        int sourceWidth = 0, sourceHeight = 0, sourceFormat = -1, width = 0, height = 0;
        int coefficients = 0;
        bool fullRange = false;
        bool operator==(const ScalerSetup&) const = default;
    };
    SwsContext* scaler_ = nullptr;
    ScalerSetup setup_;  // what scaler_ was last set up for
    std::vector<std::uint8_t> scaled_;  // before turning
    std::shared_ptr<PixelMemoryPool> pictureMemory_;  // null: fresh memory for each
};
