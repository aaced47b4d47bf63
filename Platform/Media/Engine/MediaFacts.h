#pragma once
// What a media file holds, read once when it is opened: its duration and
// its video and audio tracks.
#include <cstdint>
#include <string>
#include <vector>

#include "Geometry.h"

enum class MediaKind { Video, Audio };

struct MediaTrackFacts {
    int streamIndex = -1;  // the demuxer's stream number
    int trackID = 0;  // the container's own track number
    MediaKind kind = MediaKind::Video;
    std::string codecName;
    bool decodable = false;  // one of the decoders we allow handles it
    // Video: the stored picture size and how it is turned for display.
    CGSize naturalSize = CGSizeZero;
    CGAffineTransform preferredTransform = CGAffineTransformIdentity;
    double nominalFrameRate = 0;
    // Audio.
    int sampleRate = 0;
    int channels = 0;
    // The track's span on the file's timeline, and the ticks per second of
    // its timestamps.
    double startSeconds = 0;
    double durationSeconds = 0;
    std::int32_t timescale = 600;
};

struct MediaFacts {
    double durationSeconds = 0;
    // Ticks per second for stating the duration (the first video track's,
    // else the first audio track's).
    std::int32_t timescale = 600;
    std::vector<MediaTrackFacts> tracks;
    // A live stream: no duration (zero here) and no seeking.
    bool live = false;

    // The first track of a kind, or null.
    const MediaTrackFacts* firstTrack(MediaKind kind) const;
    // The first video track's picture as shown (its natural size through its
    // transform); zero without one.
    CGSize presentationSize() const;
};
