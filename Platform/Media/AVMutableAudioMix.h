#pragma once
// The volumes of an export's sound tracks: one set of input parameters
// per track, matched by track ID. A track without a set plays at 1.0.
#include <memory>
#include <vector>

#include "AVMutableAudioMixInputParameters.h"
#include "NSObject.h"

class AVMutableAudioMix : public NSObject {
public:
    static std::shared_ptr<AVMutableAudioMix> audioMix();

    std::vector<AVMutableAudioMixInputParametersPtr> inputParameters;

    // The set for a track ID; null when there is none (the first wins).
    AVMutableAudioMixInputParametersPtr parametersForTrackID(std::int32_t trackID) const;
};

using AVMutableAudioMixPtr = std::shared_ptr<AVMutableAudioMix>;
