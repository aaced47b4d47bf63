#pragma once
// One video or audio track of an asset: its kind, span and, for video, the
// stored picture size and the transform that shows it upright.
#include <cstdint>
#include <memory>
#include <string>

#include "CMTime.h"
#include "Geometry.h"
#include "MediaFacts.h"
#include "NSObject.h"

class AVAssetTrack : public NSObject {
public:
    static std::shared_ptr<AVAssetTrack> create(const MediaTrackFacts& facts);

    std::int32_t trackID() const { return static_cast<std::int32_t>(facts_.trackID); }
    // AVMediaTypeVideo or AVMediaTypeAudio.
    std::string mediaType() const;
    // The stored picture (zero for sound); the shown picture is this size
    // through preferredTransform().
    CGSize naturalSize() const { return facts_.naturalSize; }
    CGAffineTransform preferredTransform() const { return facts_.preferredTransform; }
    float nominalFrameRate() const { return static_cast<float>(facts_.nominalFrameRate); }
    CMTimeRange timeRange() const;

    const MediaTrackFacts& facts() const { return facts_; }

private:
    MediaTrackFacts facts_;
};

using AVAssetTrackPtr = std::shared_ptr<AVAssetTrack>;
