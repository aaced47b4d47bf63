#pragma once
// A track of a composition (AVMutableComposition): stretches of other
// assets' tracks laid one after another on the composition's timeline.
// Its natural size, frame rate and transform are those of the first video
// inserted (the transform can be set), so a merged portrait take still
// shows upright. Build a composition on one thread; exports, players and
// image generators read a copy taken when they start.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "AVAssetTrack.h"
#include "AVCompositionTrackSegment.h"
#include "CMTime.h"
#include "EditTimeline.h"
#include "Geometry.h"
#include "NSError.h"

class AVMutableComposition;

// What a composition and its tracks share: a lock over the tracks'
// segments and a count of changes (readers keep what they made of an
// older count only while it stands).
struct CompositionState {
    std::mutex mutex;
    std::uint64_t revision = 0;
};

class AVMutableCompositionTrack : public AVAssetTrack {
public:
    static std::shared_ptr<AVMutableCompositionTrack> create(MediaKind kind, std::int32_t trackID,
                                                             const std::shared_ptr<AVMutableComposition>& composition,
                                                             std::shared_ptr<CompositionState> state);

    // Inserts `timeRange` of `track` (a stretch of its asset's timeline)
    // at `startTime`: what lay at or after startTime moves later by the
    // range's length, and a start past the end leaves a gap (silence, or
    // the picture before held). The range may reach past the track's own
    // media up to its asset's duration, as the asset's duration often does;
    // that part is empty. False with an error, the track unchanged, for a
    // missing track, one of another kind, a source that cannot be read, an
    // empty range or one outside the source.
    bool insertTimeRange(CMTimeRange timeRange, const AVAssetTrackPtr& track, CMTime startTime,
                         std::shared_ptr<NSError>* error);

    void setPreferredTransform(CGAffineTransform transform);

    // The track's stretches in timeline order, the gaps between them as
    // empty ones.
    std::vector<AVCompositionTrackSegment> segments() const;

    // The track's segments and facts as an export reads them.
    EditTrack editTrack() const;

private:
    struct Piece;
    bool piecesOfComposition(const AVMutableComposition& source, int sourceTrackID, double start, double length,
                             std::vector<EditSegment>* pieces, std::shared_ptr<NSError>* error) const;
    bool pieceOfFile(const std::shared_ptr<AVAsset>& source, const AVAssetTrack& track, double start, double length,
                     EditSegment* piece, std::shared_ptr<NSError>* error);
    void place(std::vector<EditSegment> pieces, double at, double length);

    std::shared_ptr<CompositionState> state_;
    EditTrack edit_;  // under state_->mutex
    bool transformSet_ = false;
};

using AVMutableCompositionTrackPtr = std::shared_ptr<AVMutableCompositionTrack>;
