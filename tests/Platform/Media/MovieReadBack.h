#pragma once
// What an exported movie holds, read back with FFmpeg's own calls (not
// through the code that wrote it): its tracks, its length, where its index
// lies, and how loud a tone sounds in a stretch of its sound.
#include <cstdint>
#include <string>
#include <vector>

#include "Geometry.h"

struct MovieReadBack {
    struct Track {
        std::string kind;  // "video" or "audio"
        std::string codec;
        int width = 0;
        int height = 0;
        int channels = 0;
        int sampleRate = 0;
        double durationSeconds = 0;
        CGAffineTransform transform = CGAffineTransformIdentity;
        std::int64_t packets = 0;
    };

    bool opened = false;
    std::string error;
    std::string container;  // the demuxer's name list, "mov,mp4,m4a,3gp,3g2,mj2"
    double durationSeconds = 0;
    std::vector<Track> tracks;
    // The movie index ("moov") comes before the media ("mdat").
    bool indexAtFront = false;
    // The sound decoded, both channels averaged, at its own rate.
    std::vector<float> sound;
    int soundRate = 0;

    static MovieReadBack read(const std::string& path);

    const Track* track(const std::string& kind) const;
    std::size_t count(const std::string& kind) const;
    // The amplitude of a sine at `hertz` over [from, to) seconds of the
    // sound (Goertzel); 0 outside the sound.
    double toneLevel(double hertz, double from, double to) const;
    // The largest sample over [from, to).
    double peak(double from, double to) const;
};
