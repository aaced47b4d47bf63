#pragma once
// Decoded sound of any layout, format and rate to what the output plays:
// interleaved 32-bit float stereo at the output's rate. Keeps its state
// between frames; reset() forgets it after a seek. One thread at a time.
#include <memory>
#include <vector>

#include "FFmpeg.h"
#include "NSError.h"

struct SwrContext;

class AudioResampler {
public:
    static constexpr int kChannels = 2;

    AudioResampler() = default;
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Appends the frame's sound to `samples`; false with an error when the
    // frame's format cannot be converted.
    bool convert(const AVFrame& frame, int outputRate, std::vector<float>& samples, std::shared_ptr<NSError>* error);
    // The seconds of input held back inside (filters look ahead).
    double delaySeconds() const;
    void reset();

private:
    SwrContext* context_ = nullptr;
    // What context_ was made for.
    AVChannelLayout layout_{};
    int format_ = -1;
    int rate_ = 0;
    int outputRate_ = 0;
};
