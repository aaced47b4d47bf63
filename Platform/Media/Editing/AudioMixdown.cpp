/*
 * Mixes a timeline's audio tracks into one interleaved stream, read in consecutive blocks. Each
 * block starts as silence; every track is read into a shared scratch buffer and added at its own
 * volume. position_ ties the block to the timeline, so volume steps fall on the right samples.
 */
#include "AudioMixdown.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AudioMixdown::AudioMixdown(const EditTimeline& timeline, int rate) : rate_(rate) {
    for (const auto& track : timeline.tracks) {
        if (track.kind != MediaKind::Audio || track.segments.empty()) continue;
        inputs_.push_back({track.volumes, std::make_unique<AudioTrackReader>(track, rate)});
    }
}

bool AudioMixdown::read(float* out, std::size_t frames, std::shared_ptr<NSError>* error) {
    std::memset(out, 0, frames * kChannels * sizeof(float));
    scratch_.resize(frames * kChannels);
    for (const auto& input : inputs_) {
        if (!input.reader->read(scratch_.data(), frames, error)) return false;
        addScaled(input, scratch_.data(), out, frames);
    }
    // Only a sum of tracks needs limiting here: 0.8 + 0.6 gives 1.4, cut to 1. A single track
    // passes unclamped.
    if (inputs_.size() > 1) {
        for (std::size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    // Moves on only after all inputs are added, as each one reads the block's start from it.
    position_ += static_cast<std::int64_t>(frames);
    return true;
}

void AudioMixdown::addScaled(const Input& input, const float* sound, float* out, std::size_t frames) const {
    // Runs of one volume: from each step's sample to the next one's.
    std::int64_t first = position_;
    std::int64_t stop = position_ + static_cast<std::int64_t>(frames);
    // Full volume holds until the first step.
    float volume = 1;
    std::size_t next = 0;
    const auto& steps = input.volumes;
    auto stepFrame = [&](std::size_t index) { return std::llround(steps[index].seconds * rate_); };
    while (next < steps.size() && stepFrame(next) <= first) volume = steps[next++].volume;
    std::int64_t at = first;
    while (at < stop) {
        // In a block from 0 to 1000 with a step at 400, the runs are 0 to 400 and 400 to 1000.
        // Clamping keeps a run inside the block and from going backwards.
        std::int64_t runEnd = next < steps.size() ? std::clamp<std::int64_t>(stepFrame(next), at, stop) : stop;
        if (volume != 0) {
            for (std::int64_t i = (at - first) * kChannels; i < (runEnd - first) * kChannels; ++i) out[i] += sound[i] * volume;
        }
        at = runEnd;
        if (next < steps.size() && stepFrame(next) <= at) volume = steps[next++].volume;
    }
}
