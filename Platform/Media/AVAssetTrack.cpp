/*
 * Builds a track from a copy of its facts and a weak link to its asset.
 */
#include "AVAssetTrack.h"

#include "AVMediaFormat.h"

std::shared_ptr<AVAssetTrack> AVAssetTrack::create(const MediaTrackFacts& facts,
                                                   const std::shared_ptr<AVAsset>& asset) {
    auto track = createObject<AVAssetTrack>();
    track->facts_ = facts;
    track->asset_ = asset;
    return track;
}

std::string AVAssetTrack::mediaType() const {
    // Any kind other than video is reported as audio.
    return facts_.kind == MediaKind::Video ? AVMediaTypeVideo : AVMediaTypeAudio;
}

CMTimeRange AVAssetTrack::timeRange() const {
    // Start and duration share the track's timescale: 1.5 seconds at 600 becomes 900/600.
    return CMTimeRangeMake(CMTimeMakeWithSeconds(facts_.startSeconds, facts_.timescale),
                           CMTimeMakeWithSeconds(facts_.durationSeconds, facts_.timescale));
}
