#pragma once
// One video or audio track of an asset: its kind, span and, for video, the
// stored picture size and the transform that shows it upright. It knows the
// asset it belongs to (held weakly, as the asset holds its tracks), so a
// composition can insert a stretch of it.
#include <cstdint>
#include <memory>
#include <string>

#include "CMTime.h"
#include "Geometry.h"
#include "MediaFacts.h"
#include "NSObject.h"

class AVAsset;

class AVAssetTrack : public NSObject {
public:
    static std::shared_ptr<AVAssetTrack> create(const MediaTrackFacts& facts,
                                                const std::shared_ptr<AVAsset>& asset = nullptr);

    // Null once the asset is gone.
    std::shared_ptr<AVAsset> asset() const { return asset_.lock(); }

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

protected:
    MediaTrackFacts facts_;
    std::weak_ptr<AVAsset> asset_;
};

using AVAssetTrackPtr = std::shared_ptr<AVAssetTrack>;
