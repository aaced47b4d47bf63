#pragma once
// The sound of every audio track of a timeline mixed into one: each track
// read in chunks (AudioTrackReader), scaled by its volume of the moment
// (a step takes effect at its very sample) and summed, the sum held to
// full scale. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AudioTrackReader.h"
#include "EditTimeline.h"
#include "NSError.h"

class AudioMixdown {
public:
    static constexpr int kChannels = AudioTrackReader::kChannels;

    // The audio tracks of `timeline`; a timeline without any mixes silence.
    AudioMixdown(const EditTimeline& timeline, int rate);

    // Writes the next `frames` stereo frames (interleaved) into `out`.
    bool read(float* out, std::size_t frames, std::shared_ptr<NSError>* error);

private:
    struct Input {
        std::vector<VolumeStep> volumes;
        std::unique_ptr<AudioTrackReader> reader;
    };
    void addScaled(const Input& input, const float* sound, float* out, std::size_t frames) const;

    int rate_;
    std::int64_t position_ = 0;
    std::vector<Input> inputs_;
    std::vector<float> scratch_;
};
