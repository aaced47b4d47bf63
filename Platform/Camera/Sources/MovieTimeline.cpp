/*
 * Turns an asset into lists of track stretches on one timeline. A composition goes to
 * ofComposition, which copies the first video and the first audio track stretch by stretch through
 * segmentsOf; other assets give at most one whole-track stretch per kind, built from their media
 * facts. Both paths refuse a result with neither picture nor sound, so a returned timeline has at
 * least one list that is not empty. On failure the result is null, and the error is written only
 * when the caller passed a place for it.
 */
#include "MovieTimeline.h"

#include <algorithm>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "AVMutableComposition.h"

namespace {

// The stretches of a composition's first track of a kind, file by file.
std::vector<MovieTrackSegment> segmentsOf(AVMutableComposition& composition, const std::string& mediaType) {
    std::vector<MovieTrackSegment> laid;
    auto track = std::dynamic_pointer_cast<AVMutableCompositionTrack>(composition.firstTrackWithMediaType(mediaType));
    if (!track) return laid;
    for (const AVCompositionTrackSegment& stretch : track->segments()) {
        MovieTrackSegment segment;
        segment.sourceURL = stretch.sourceURL;
        segment.sourceTrackID = stretch.sourceTrackID;
        segment.sourceStart = CMTimeGetSeconds(stretch.timeMapping.source.start);
        segment.targetStart = CMTimeGetSeconds(stretch.timeMapping.target.start);
        segment.durationSeconds = CMTimeGetSeconds(stretch.timeMapping.target.duration);
        segment.empty = stretch.empty;
        // Stretches of no length are left out here, so the lists hold positive durations only.
        if (segment.durationSeconds > 0) laid.push_back(segment);
    }
    // A track of nothing but gaps plays nothing.
    bool anything = std::any_of(laid.begin(), laid.end(), [](const MovieTrackSegment& s) { return !s.empty; });
    // A track made of one 5 second gap ends up as an empty list, which makes hasVideo() or
    // hasAudio() false. Gaps beside real stretches stay in the list.
    if (!anything) laid.clear();
    return laid;
}

// A composition is read stretch by stretch from its source files, never
// through its flattened copy (which would decode and encode it all first).
std::optional<MovieTimeline> ofComposition(AVMutableComposition& composition, std::shared_ptr<NSError>* error) {
    MovieTimeline timeline;
    timeline.durationSeconds = CMTimeGetSeconds(composition.duration());
    timeline.video = segmentsOf(composition, AVMediaTypeVideo);
    timeline.audio = segmentsOf(composition, AVMediaTypeAudio);
    // A video track of gaps only does not count, so the size stays zero and the transform the
    // identity.
    if (auto video = composition.firstTrackWithMediaType(AVMediaTypeVideo); video && timeline.hasVideo()) {
        timeline.naturalSize = video->naturalSize();
        timeline.preferredTransform = video->preferredTransform();
    }
    if (!timeline.hasVideo() && !timeline.hasAudio()) {
        if (error) *error = AVErrorMake(AVErrorDecoderNotFound, "The media file has no track that can be read.",
                                        "the composition holds nothing");
        return std::nullopt;
    }
    return timeline;
}

}  // namespace

std::optional<MovieTimeline> MovieTimeline::ofAsset(AVAsset& asset, std::shared_ptr<NSError>* error) {
    if (auto* composition = dynamic_cast<AVMutableComposition*>(&asset)) return ofComposition(*composition, error);
    // Anything else is a file read whole.
    std::shared_ptr<NSError> readError;
    auto facts = asset.mediaFacts(&readError);
    if (!facts) {
        // The asset's own reason goes first; the general one makes sure the caller never finds a
        // null error.
        if (error) *error = readError ? readError : AVErrorMake(AVErrorFileFormatNotRecognized, "The media file could not be opened.");
        return std::nullopt;
    }
    MovieTimeline timeline;
    timeline.durationSeconds = facts->durationSeconds;
    auto wholeTrack = [&](const MediaTrackFacts& track) {
        MovieTrackSegment segment;
        segment.sourceURL = asset.URL();
        segment.sourceTrackID = track.trackID;
        // Both starts are equal, so a track that begins 0.5 s into the file also begins 0.5 s into
        // the movie, and sound and picture keep their offset.
        segment.sourceStart = segment.targetStart = track.startSeconds;
        segment.durationSeconds = track.durationSeconds;
        segment.wholeTrack = true;
        return segment;
    };
    // Only the first track of the kind is looked at. If it cannot be decoded the kind counts as
    // absent, and the movie can still play with the other kind alone.
    if (const MediaTrackFacts* video = facts->firstTrack(MediaKind::Video); video && video->decodable) {
        timeline.video.push_back(wholeTrack(*video));
        timeline.naturalSize = video->naturalSize;
        timeline.preferredTransform = video->preferredTransform;
    }
    if (const MediaTrackFacts* audio = facts->firstTrack(MediaKind::Audio); audio && audio->decodable) {
        timeline.audio.push_back(wholeTrack(*audio));
    }
    if (!timeline.hasVideo() && !timeline.hasAudio()) {
        if (error) *error = AVErrorMake(AVErrorDecoderNotFound, "The media file has no track that can be read.");
        return std::nullopt;
    }
    return timeline;
}
