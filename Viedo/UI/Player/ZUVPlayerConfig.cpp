#include "UI/Player/ZUVPlayerConfig.h"

#include <algorithm>

#include "AVAudioSession.h"

bool ZUVPlayerConfig::isHeadsetPluggedIn() {
    const auto& outputs = AVAudioSession::sharedInstance()->currentRoute().outputs;
    return std::any_of(outputs.begin(), outputs.end(), [](const AVAudioSessionPortDescription& port) {
        return port.portType == AVAudioSessionPortHeadphones;
    });
}
