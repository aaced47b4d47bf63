#pragma once
// An asset put together from stretches of other assets: tracks added one
// by one (AVMutableCompositionTrack) and filled with insertTimeRange. It is
// an asset like a file: an export session writes it out, and players,
// image generators and movie sources read it as one movie, written out the
// first time its bytes are read (FlattenedMovie) and again after a change.
// Its duration, tracks and status come from its own tracks, at once.
//
// Build it on one thread; readers on other threads take a copy of its
// tracks when they start. The composition keeps the source assets alive.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "AVMutableCompositionTrack.h"
#include "EditTimeline.h"
#include "FlattenedMovie.h"

// Let the composition choose a free track ID.
inline constexpr std::int32_t kCMPersistentTrackID_Invalid = 0;

class AVMutableComposition : public AVAsset {
public:
    static std::shared_ptr<AVMutableComposition> composition();

    // A new empty track of AVMediaTypeVideo or AVMediaTypeAudio. Null for
    // another type, or for an ID that another track has.
    AVMutableCompositionTrackPtr addMutableTrackWithMediaType(const std::string& mediaType,
                                                              std::int32_t preferredTrackID = kCMPersistentTrackID_Invalid);

    CMTime duration() override;
    std::vector<AVAssetTrackPtr> tracks() override;
    bool isPlayable() override;
    void loadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> handler) override;
    AVKeyValueStatus statusOfValueForKey(const std::string& key, std::shared_ptr<NSError>* error) const override;
    std::shared_ptr<const MediaFacts> mediaFacts(std::shared_ptr<NSError>* error = nullptr) override;
    // Facts read from the flattened movie say less than the tracks do.
    void adoptFacts(const MediaFacts&) override {}
    // The flattened movie; fails on the first read when the composition
    // holds nothing or a source cannot be read.
    std::unique_ptr<MediaByteSource> openSource(std::shared_ptr<NSError>* error,
                                                std::shared_ptr<RemoteMediaResource>* remote = nullptr,
                                                std::shared_ptr<LiveStreamResource>* live = nullptr) override;

    // Every track's segments, as an export reads them.
    EditTimeline editTimeline() const;

private:
    std::vector<AVMutableCompositionTrackPtr> compositionTracks() const;

    std::shared_ptr<CompositionState> state_ = std::make_shared<CompositionState>();
    std::vector<AVMutableCompositionTrackPtr> tracks_;  // under state_->mutex
    std::shared_ptr<FlattenedMovie> movie_ = FlattenedMovie::create();
};

using AVMutableCompositionPtr = std::shared_ptr<AVMutableComposition>;
