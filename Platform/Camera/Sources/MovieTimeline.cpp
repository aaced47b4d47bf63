#include "MovieTimeline.h"

#include "AVError.h"

std::optional<MovieTimeline> MovieTimeline::ofAsset(AVAsset& asset, std::shared_ptr<NSError>* error) {
    // A composition lays its tracks' segments out here, one MovieTrackSegment
    // each; everything else is a file read whole.
    std::shared_ptr<NSError> readError;
    auto facts = asset.mediaFacts(&readError);
    if (!facts) {
        if (error) *error = readError ? readError : AVErrorMake(AVErrorFileFormatNotRecognized, "The media file could not be opened.");
        return std::nullopt;
    }
    MovieTimeline timeline;
    timeline.durationSeconds = facts->durationSeconds;
    auto wholeTrack = [&](const MediaTrackFacts& track) {
        MovieTrackSegment segment;
        segment.sourceURL = asset.URL();
        segment.sourceTrackID = track.trackID;
        segment.sourceStart = segment.targetStart = track.startSeconds;
        segment.durationSeconds = track.durationSeconds;
        segment.wholeTrack = true;
        return segment;
    };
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
