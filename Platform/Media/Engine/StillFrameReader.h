#pragma once
// Still pictures from a video file: the picture at a time, or a key frame
// near it when the caller allows some distance (much cheaper: one picture
// decoded instead of all from the previous key frame). Requests in time
// order reuse what the decoder has already done.
//
// This is also the entry point for checking bytes from outside: open and
// take a still on any bytes, and it answers or fails within the limits.
// One thread at a time.
#include <limits>
#include <memory>

#include "CGImage.h"
#include "Geometry.h"
#include "MediaByteSource.h"
#include "MediaFile.h"
#include "MediaLimits.h"
#include "NSError.h"
#include "VideoFrameConverter.h"
#include "VideoFrameCursor.h"

struct StillRequest {
    double seconds = 0;
    // How far before and after the time the picture may lie.
    double toleranceBefore = std::numeric_limits<double>::infinity();
    double toleranceAfter = std::numeric_limits<double>::infinity();
    CGSize maximumSize = CGSizeZero;  // a side of 0 leaves that side free
    bool appliesPreferredTransform = false;
};

class StillFrameReader {
public:
    static std::unique_ptr<StillFrameReader> open(std::unique_ptr<MediaByteSource> source, const MediaLimits& limits,
                                                  std::shared_ptr<NSError>* error);

    const MediaFacts& facts() const { return file_->facts(); }

    // The picture for `request` and, in `actualSeconds`, the time of the
    // picture given. Null with an error when there is none (no video, a
    // time outside the video, a damaged file, the decode budget spent).
    CGImagePtr copyImage(const StillRequest& request, double* actualSeconds, std::shared_ptr<NSError>* error);

private:
    StillFrameReader() = default;
    const DecodedFrame* chooseFrame(const StillRequest& request, std::shared_ptr<NSError>* error);
    const DecodedFrame* nearbyKeyFrame(const StillRequest& request, std::shared_ptr<NSError>* error);

    std::unique_ptr<MediaFile> file_;
    std::unique_ptr<VideoFrameCursor> cursor_;
    const MediaTrackFacts* video_ = nullptr;
    VideoFrameConverter converter_;
};
