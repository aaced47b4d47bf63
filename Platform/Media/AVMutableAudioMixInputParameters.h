#pragma once
// How loud one sound track of an asset plays in an export: volume steps,
// each in force from its time until the next (1.0 before the first).
#include <cstdint>
#include <memory>
#include <vector>

#include "AVAssetTrack.h"
#include "CMTime.h"
#include "EditTimeline.h"
#include "NSObject.h"

class AVMutableAudioMixInputParameters : public NSObject {
public:
    static std::shared_ptr<AVMutableAudioMixInputParameters> audioMixInputParameters();
    // For `track` (its track ID); null track: an ID of 0, matching nothing.
    static std::shared_ptr<AVMutableAudioMixInputParameters> audioMixInputParametersWithTrack(
        const AVAssetTrackPtr& track);

    std::int32_t trackID = 0;

    // From `time` on, `volume` (0 silent, 1 as recorded). A step at the time
    // of an earlier one replaces it; a time that is not a number, or a
    // volume that is not a number or below 0, is ignored.
    void setVolume(float volume, CMTime time);
    // The volume in force at `time`.
    float volumeAtTime(CMTime time) const;

    const std::vector<VolumeStep>& volumeSteps() const { return steps_; }

private:
    std::vector<VolumeStep> steps_;  // by time
};

using AVMutableAudioMixInputParametersPtr = std::shared_ptr<AVMutableAudioMixInputParameters>;
