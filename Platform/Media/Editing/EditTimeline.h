#pragma once
// What an export reads: the tracks of a composition as pieces of source
// files laid on one timeline, with the volumes of the sound tracks. Plain
// values, copied when an export starts, so the composition may change
// while an earlier export runs. Times in seconds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"
#include "MediaByteSource.h"
#include "MediaFacts.h"
#include "MediaLimits.h"
#include "NSError.h"
#include "NSURL.h"

// A source file: each reader opens its own byte source.
struct EditSource {
    std::function<std::unique_ptr<MediaByteSource>(std::shared_ptr<NSError>* error)> open;
    MediaLimits limits;
    std::string name;  // for messages
};

// A stretch of one source track placed on the timeline.
struct EditSegment {
    std::shared_ptr<const EditSource> source;
    int streamIndex = -1;
    // The source as its asset names it (a file's URL and track ID).
    NSURL sourceURL;
    int sourceTrackID = 0;
    double sourceStart = 0;  // on the source file's timeline
    double duration = 0;
    double targetStart = 0;  // on the composition's timeline
    // The stretch holds the whole source track, from its first to its last
    // sample (an export may then copy its packets as they are).
    bool wholeSource = false;

    double targetEnd() const { return targetStart + duration; }
};

// From `seconds` on the track plays at `volume` (until the next step).
struct VolumeStep {
    double seconds = 0;
    float volume = 1;
};

struct EditTrack {
    MediaKind kind = MediaKind::Video;
    int trackID = 0;
    // In timeline order, never overlapping; gaps between them are empty
    // (silence, or the last picture held).
    std::vector<EditSegment> segments;
    // Video: the stored picture and how it is turned for display.
    CGSize naturalSize = CGSizeZero;
    CGAffineTransform transform = CGAffineTransformIdentity;
    double nominalFrameRate = 0;
    // Sound: sorted by time; the volume is 1 before the first step.
    std::vector<VolumeStep> volumes;

    double end() const { return segments.empty() ? 0 : segments.back().targetEnd(); }
    float volumeAt(double seconds) const;
};

struct EditTimeline {
    std::vector<EditTrack> tracks;

    // Where the last track ends.
    double duration() const;
    // The first track of a kind with something on it, or null.
    const EditTrack* firstTrack(MediaKind kind) const;
    // The stretch [start, start + length) moved to the timeline's start:
    // segments cut to it (a cut segment no longer holds its whole source),
    // volume steps moved with it.
    EditTimeline clipped(double start, double length) const;
};
