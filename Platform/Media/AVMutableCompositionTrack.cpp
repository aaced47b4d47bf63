/*
 * Edits one track of a composition as a list of segments, each mapping a stretch of a source to a
 * place on the timeline. insertTimeRange checks its arguments, turns the source range into pieces
 * that start at 0, then takes the lock and has place() make room and move the pieces to their
 * time. The pieces come from a file's facts or, for another composition, from that composition's
 * own segments, so a segment does not refer to a composition. Changes raise the shared revision;
 * readers get copies through editTrack().
 */
#include "AVMutableCompositionTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AVAsset.h"
#include "AVError.h"
#include "AVMutableComposition.h"
#include "MediaLimits.h"

namespace {

// How far a range may reach past its source, and still count as holding a
// whole track: the rounding of times between timescales.
constexpr double kRangeSlack = 1e-3;
// No composition is longer than the longest media file we read.
constexpr double kMaximumCompositionSeconds = MediaLimits{}.maximumDurationSeconds;
// Segment times, fine enough for one sample of 48 kHz sound.
constexpr std::int32_t kSegmentTimescale = 48000;

std::shared_ptr<NSError> cannotInsert(const std::string& reason) {
    return AVErrorMake(AVErrorInvalidSourceMedia, "The video cannot be put together.", reason);
}

// Gives the checks below a one-line way out: fills in the error if the caller wants one and
// returns the false they pass on.
bool fail(std::shared_ptr<NSError>* error, const std::string& reason) {
    if (error) *error = cannotInsert(reason);
    return false;
}

}  // namespace

std::shared_ptr<AVMutableCompositionTrack> AVMutableCompositionTrack::create(
    MediaKind kind, std::int32_t trackID, const std::shared_ptr<AVMutableComposition>& composition,
    std::shared_ptr<CompositionState> state) {
    auto track = createObject<AVMutableCompositionTrack>();
    track->facts_.kind = kind;
    track->facts_.trackID = trackID;
    // pieceOfFile turns away source tracks that cannot be decoded, so this holds for whatever is
    // inserted later.
    track->facts_.decodable = true;
    track->asset_ = composition;
    track->state_ = std::move(state);
    track->edit_.kind = kind;
    // Kind and ID are kept twice, in the facts an asset's reader sees and in the edit track an
    // export reads; the two must agree.
    track->edit_.trackID = trackID;
    return track;
}

bool AVMutableCompositionTrack::insertTimeRange(CMTimeRange timeRange, const AVAssetTrackPtr& track, CMTime startTime,
                                                std::shared_ptr<NSError>* error) {
    if (!track) return fail(error, "no source track");
    if (track->mediaType() != mediaType()) return fail(error, "a " + track->mediaType() + " track in a " + mediaType() + " track");
    double start = CMTimeGetSeconds(timeRange.start);
    double length = CMTimeGetSeconds(timeRange.duration);
    double at = CMTimeGetSeconds(startTime);
    if (!std::isfinite(start) || !std::isfinite(length) || !std::isfinite(at) || start < 0 || at < 0) {
        return fail(error, "not a time range");
    }
    if (!(length > 0)) return fail(error, "an empty time range");
    auto source = track->asset();
    if (!source) return fail(error, "the source asset is gone");

    // The pieces are gathered before the lock is taken. The source may be this very composition,
    // whose editTimeline() locks the same mutex, and reading a file's facts would hold up other
    // readers.
    std::vector<EditSegment> pieces;
    if (auto composition = std::dynamic_pointer_cast<AVMutableComposition>(source)) {
        if (!piecesOfComposition(*composition, track->trackID(), start, length, &pieces, error)) return false;
    } else {
        EditSegment piece;
        if (!pieceOfFile(source, *track, start, length, &piece, error)) return false;
        pieces.push_back(std::move(piece));
    }
    std::lock_guard lock(state_->mutex);
    // The length after the insertion: 5 s put at 10 s into a 30 s track makes 35 s, and put at 40
    // s makes 45 s, the gap included. The check comes before any change, so a refusal leaves the
    // track as it was.
    if (std::max(at, edit_.end()) + length > kMaximumCompositionSeconds) {
        return fail(error, "the composition would be longer than a day");
    }
    if (facts_.kind == MediaKind::Video && facts_.naturalSize == CGSizeZero) {
        // The first picture inserted sets the track's shape.
        const MediaTrackFacts& first = track->facts();
        facts_.naturalSize = edit_.naturalSize = first.naturalSize;
        facts_.nominalFrameRate = edit_.nominalFrameRate = first.nominalFrameRate;
        facts_.timescale = first.timescale;
        // A transform set by the caller, even before the first insertion, wins over the source's.
        if (!transformSet_) facts_.preferredTransform = edit_.transform = first.preferredTransform;
    } else if (edit_.segments.empty() && facts_.kind == MediaKind::Audio) {
        facts_.sampleRate = track->facts().sampleRate;
        facts_.channels = track->facts().channels;
        facts_.timescale = track->facts().timescale;
    }
    // Must come before the duration is taken below, since edit_.end() has to count the new
    // segments.
    place(std::move(pieces), at, length);
    facts_.startSeconds = 0;
    facts_.durationSeconds = edit_.end();
    ++state_->revision;
    return true;
}

bool AVMutableCompositionTrack::pieceOfFile(const std::shared_ptr<AVAsset>& source, const AVAssetTrack& track,
                                            double start, double length, EditSegment* piece,
                                            std::shared_ptr<NSError>* error) {
    std::shared_ptr<NSError> readError;
    auto facts = source->mediaFacts(&readError);
    if (!facts) {
        std::string reason = "the source cannot be read";
        if (readError) {
            reason += ": " + readError->localizedDescription();
            std::string detail = readError->userInfoText(NSLocalizedFailureReasonKey);
            if (!detail.empty()) reason += " (" + detail + ")";
        }
        return fail(error, reason);
    }
    const MediaTrackFacts* sourceTrack = nullptr;
    for (const auto& candidate : facts->tracks)
        if (candidate.streamIndex == track.facts().streamIndex && candidate.kind == track.facts().kind) sourceTrack = &candidate;
    if (!sourceTrack) return fail(error, "the track is not in its asset");
    if (!sourceTrack->decodable) return fail(error, "the track's " + sourceTrack->codecName + " cannot be decoded");
    if (!(facts->durationSeconds > 0)) return fail(error, "the source has no duration");
    double trackEnd = sourceTrack->startSeconds + sourceTrack->durationSeconds;
    // The end is measured against the whole asset, the start against the track. In a 10 s asset
    // whose track ends at 9.8 s, the range from 0 to 10 is accepted, while one starting at 9.9 is
    // refused because it would hold no media of the track.
    if (start + length > facts->durationSeconds + kRangeSlack || start >= trackEnd) {
        return fail(error, "the range [" + std::to_string(start) + ", " + std::to_string(start + length) +
                               ") lies outside the source's " + std::to_string(facts->durationSeconds) + " s");
    }
    auto editSource = std::make_shared<EditSource>();
    // The closure owns the source asset, so the segment can still open it after the caller has let
    // go of it.
    editSource->open = [source](std::shared_ptr<NSError>* failure) { return source->openSource(failure); };
    editSource->limits = source->mediaLimits();
    editSource->name = source->URL().absoluteString();
    piece->source = std::move(editSource);
    piece->streamIndex = sourceTrack->streamIndex;
    piece->sourceURL = source->URL();
    piece->sourceTrackID = static_cast<int>(sourceTrack->trackID);
    piece->sourceStart = start;
    piece->duration = length;
    // Relative to the insertion; place() adds the start time.
    piece->targetStart = 0;
    // True when the range covers all of the track's own media, give or take the slack. With media
    // from 0 to 9.8 s, a range from 0 to 9.8 or to 10 counts as whole, one from 0 to 9 does not.
    piece->wholeSource = start <= sourceTrack->startSeconds + kRangeSlack && start + length >= trackEnd - kRangeSlack;
    return true;
}

bool AVMutableCompositionTrack::piecesOfComposition(const AVMutableComposition& source, int sourceTrackID,
                                                    double start, double length, std::vector<EditSegment>* pieces,
                                                    std::shared_ptr<NSError>* error) const {
    EditTimeline timeline = source.editTimeline();
    if (start + length > timeline.duration() + kRangeSlack) return fail(error, "the range lies outside the composition");
    // The stretch of the other composition, moved to 0; its gaps stay gaps.
    for (auto& track : timeline.clipped(start, length).tracks) {
        if (track.trackID != sourceTrackID) continue;
        for (auto& segment : track.segments) pieces->push_back(std::move(segment));
        // A matching track with no segments in the stretch also succeeds and leaves the list of
        // pieces empty; place() then only moves later segments on.
        return true;
    }
    return fail(error, "the track is not in its composition");
}

// The caller holds the mutex. Existing segments are sorted around `at` first, then the pieces go
// into the opened space; the pieces must lie within 0 to `length`, or they would overlap what was
// moved.
void AVMutableCompositionTrack::place(std::vector<EditSegment> pieces, double at, double length) {
    std::vector<EditSegment> placed;
    for (auto& segment : edit_.segments) {
        // A segment that ends exactly at the insertion stays put, and one that starts exactly
        // there moves, so neither is cut into an empty half.
        if (segment.targetEnd() <= at) {
            placed.push_back(segment);
        } else if (segment.targetStart >= at) {
            segment.targetStart += length;
            placed.push_back(segment);
        } else {
            // Cut in two around the insertion.
            EditSegment before = segment, after = segment;
            // A segment at 0 to 10 s that reads its source from 2 s, cut at 4 s for a 3 s
            // insertion, becomes 0 to 4 s reading from 2 s, and 7 to 13 s reading from 6 s.
            before.duration = at - segment.targetStart;
            after.sourceStart += before.duration;
            after.duration -= before.duration;
            after.targetStart = at + length;
            // Neither half covers the whole source track any more.
            before.wholeSource = after.wholeSource = false;
            placed.push_back(before);
            placed.push_back(after);
        }
    }
    for (auto& piece : pieces) {
        piece.targetStart += at;
        placed.push_back(std::move(piece));
    }
    // The pieces were appended after all the old segments, so the list has to be put back in
    // timeline order; segments() finds the gaps by walking it once.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const EditSegment& a, const EditSegment& b) { return a.targetStart < b.targetStart; });
    edit_.segments = std::move(placed);
}

void AVMutableCompositionTrack::setPreferredTransform(CGAffineTransform transform) {
    std::lock_guard lock(state_->mutex);
    facts_.preferredTransform = edit_.transform = transform;
    // Remembered so that the first video inserted later does not overwrite this transform.
    transformSet_ = true;
    ++state_->revision;
}

std::vector<AVCompositionTrackSegment> AVMutableCompositionTrack::segments() const {
    EditTrack track = editTrack();
    auto time = [](double seconds) { return CMTimeMakeWithSeconds(seconds, kSegmentTimescale); };
    std::vector<AVCompositionTrackSegment> segments;
    // The end of what has been listed so far. Pieces at 2 to 5 s and 7 to 9 s come out as an empty
    // 0 to 2, the first piece, an empty 5 to 7 and the second piece; nothing is added after the
    // last.
    double reached = 0;
    auto addGap = [&](double until) {
        if (until <= reached) return;
        AVCompositionTrackSegment gap;
        gap.empty = true;
        gap.timeMapping.target = CMTimeRangeMake(time(reached), time(until - reached));
        // A gap comes from no source, so its source start is invalid and only the length is given.
        gap.timeMapping.source = CMTimeRangeMake(kCMTimeInvalid, gap.timeMapping.target.duration);
        segments.push_back(gap);
    };
    for (const auto& piece : track.segments) {
        addGap(piece.targetStart);
        AVCompositionTrackSegment segment;
        segment.sourceURL = piece.sourceURL;
        segment.sourceTrackID = piece.sourceTrackID;
        segment.timeMapping.source = CMTimeRangeMake(time(piece.sourceStart), time(piece.duration));
        segment.timeMapping.target = CMTimeRangeMake(time(piece.targetStart), time(piece.duration));
        segments.push_back(segment);
        reached = piece.targetEnd();
    }
    return segments;
}

EditTrack AVMutableCompositionTrack::editTrack() const {
    std::lock_guard lock(state_->mutex);
    return edit_;
}
