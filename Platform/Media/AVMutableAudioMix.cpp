/*
 * Makes an empty mix and finds a track's parameters by a linear search that passes over null
 * entries.
 */
#include "AVMutableAudioMix.h"

std::shared_ptr<AVMutableAudioMix> AVMutableAudioMix::audioMix() {
    return createObject<AVMutableAudioMix>();
}

AVMutableAudioMixInputParametersPtr AVMutableAudioMix::parametersForTrackID(std::int32_t trackID) const {
    for (const auto& parameters : inputParameters)
        if (parameters && parameters->trackID == trackID) return parameters;
    return nullptr;
}
