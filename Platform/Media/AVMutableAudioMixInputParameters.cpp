/*
 * Keeps the volume steps sorted by time, with no two at the same second, so that setVolume finds a
 * step's place by binary search and volumeAtTime can stop at the first step that lies later.
 */
#include "AVMutableAudioMixInputParameters.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<AVMutableAudioMixInputParameters> AVMutableAudioMixInputParameters::audioMixInputParameters() {
    return createObject<AVMutableAudioMixInputParameters>();
}

std::shared_ptr<AVMutableAudioMixInputParameters> AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(
    const AVAssetTrackPtr& track) {
    auto parameters = audioMixInputParameters();
    if (track) parameters->trackID = track->trackID();
    return parameters;
}

void AVMutableAudioMixInputParameters::setVolume(float volume, CMTime time) {
    double seconds = CMTimeGetSeconds(time);
    if (!std::isfinite(seconds) || !std::isfinite(volume) || volume < 0) return;
    auto at = std::lower_bound(steps_.begin(), steps_.end(), seconds,
                               [](const VolumeStep& step, double value) { return step.seconds < value; });
    if (at != steps_.end() && at->seconds == seconds) {
        at->volume = volume;
    } else {
        steps_.insert(at, VolumeStep{seconds, volume});
    }
}

float AVMutableAudioMixInputParameters::volumeAtTime(CMTime time) const {
    double seconds = CMTimeGetSeconds(time);
    // With steps of 0.5 at 2 s and 0 at 5 s, 1 s gives 1, 2 s gives 0.5, 4.9 s still gives 0.5 and
    // 5 s gives 0.
    float volume = 1;
    for (const auto& step : steps_) {
        if (step.seconds > seconds) break;
        volume = step.volume;
    }
    return volume;
}
