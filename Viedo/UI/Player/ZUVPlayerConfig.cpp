/*
 * Answers small questions for the screens that play video from three sources: the user defaults
 * for the autoplay setting, the shared network monitor for the connection, and the audio session
 * for the headphones. No state is kept here, so each call reads the present values.
 */
#include "UI/Player/ZUVPlayerConfig.h"

#include <algorithm>

#include "AVAudioSession.h"
#include "NSUserDefaults.h"
#include "Reachability.h"

bool ZUVPlayerConfig::viedoAutoPlayInWifi() {
    return !NSUserDefaults::standardUserDefaults()->boolForKey(kKeyNotAutoPlayViedoWifi);
}

void ZUVPlayerConfig::configViedoAutoPlayInWifi(bool autoPlay) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(!autoPlay, kKeyNotAutoPlayViedoWifi);
    defaults->synchronize();
}

bool ZUVPlayerConfig::isAutoPlay() {
    if (!viedoAutoPlayInWifi()) return false;
    auto reachability = Reachability::sharedReachability();
    const auto status = reachability->currentStatus();
    if (status == ReachabilityStatusViaWiFi) return true;
    if (status != ReachabilityStatusNotReachable) return false;  // mobile data, or not yet known
    // The monitor may report no network while the device still sits on
    // Wi-Fi (its probe failed): the local connection decides then.
    const auto local = reachability->localConnectionStatus();
    // Read a second time because the monitor may have moved on since the first reading. With the
    // local link on Wi-Fi, a second "not reachable" still allows autoplay, while mobile data now
    // refuses it.
    const auto again = reachability->currentStatus();
    return again == ReachabilityStatusViaWiFi ||
           (local == ReachabilityStatusViaWiFi && again != ReachabilityStatusViaWWAN);
}

bool ZUVPlayerConfig::isHeadsetPluggedIn() {
    const auto& outputs = AVAudioSession::sharedInstance()->currentRoute().outputs;
    // A route can have several outputs, and one match is enough. Bluetooth outputs have port types
    // of their own, so they don't count.
    return std::any_of(outputs.begin(), outputs.end(), [](const AVAudioSessionPortDescription& port) {
        return port.portType == AVAudioSessionPortHeadphones;
    });
}

const char* ZUVPlayerConfig::mobileDataAlertTitle() {
    switch (Reachability::sharedReachability()->cellularGeneration()) {
        case ReachabilityCellular4G: return "4G流量提醒";
        case ReachabilityCellular3G: return "3G流量提醒";
        case ReachabilityCellular2G: return "2G流量提醒";
        default: return "流量提醒";
    }
}

std::string ZUVPlayerConfig::stringForNetConnectStatus(int64_t status) {
    switch (status) {
        case 0: return "NotReachable";
        case 1: return "手机网";
        case 2: return "WiFi";
        default: return "Unknown";
    }
}
