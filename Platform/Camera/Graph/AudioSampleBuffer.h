#pragma once
// A stretch of sound on its way to a movie writer: 16-bit samples,
// interleaved by channel, and the time of the first one on the source's
// clock.
#include <cstdint>
#include <vector>

struct AudioSampleBuffer {
    std::vector<std::int16_t> samples;
    int sampleRate = 44100;
    int channels = 1;
    double time = 0;

    std::int64_t frameCount() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
    double durationSeconds() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0; }
};
