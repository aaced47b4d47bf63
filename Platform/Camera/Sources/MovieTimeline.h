#pragma once
// What a movie source plays, track by track: stretches of source files
// placed on the movie's timeline. A plain asset is one stretch per track,
// its whole track where it lies; an edited movie (a composition) is any
// number of them, each a range of some file's track at some time, with
// gaps in between.
#include <memory>
#include <optional>
#include <vector>

#include "AVAsset.h"
#include "Geometry.h"
#include "NSError.h"
#include "NSURL.h"

struct MovieTrackSegment {
    NSURL sourceURL;
    int sourceTrackID = 0;  // 0: the file's first track of the kind
    // The range of the source track, and where it starts in the movie.
    double sourceStart = 0;
    double durationSeconds = 0;
    double targetStart = 0;
    // Nothing plays here (silence, no new picture).
    bool empty = false;
    // The whole track on its own timeline (no range to cut).
    bool wholeTrack = false;
};

struct MovieTimeline {
    std::vector<MovieTrackSegment> video;
    std::vector<MovieTrackSegment> audio;
    double durationSeconds = 0;
    // The first video track's stored picture and how it is shown.
    CGSize naturalSize = CGSizeZero;
    CGAffineTransform preferredTransform = CGAffineTransformIdentity;

    bool hasVideo() const { return !video.empty(); }
    bool hasAudio() const { return !audio.empty(); }

    // The asset's tracks; null with the asset's error when it cannot be read.
    static std::optional<MovieTimeline> ofAsset(AVAsset& asset, std::shared_ptr<NSError>* error);
};
