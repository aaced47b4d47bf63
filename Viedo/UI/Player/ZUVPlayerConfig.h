#pragma once
// Player settings and device checks shared by the screens that play video:
// the user's autoplay setting, whether a list may start a video by itself
// now, the headphones test and a label for a network status. Main thread.
#include <cstdint>
#include <string>

#include "NSObject.h"

class ZUVPlayerConfig : public NSObject {
public:
    // User default holding the negation of the autoplay setting, so that a
    // missing key means autoplay on.
    static constexpr const char* kKeyNotAutoPlayViedoWifi = "_key_not_autoplayviedo_wifi";

    // The autoplay-on-Wi-Fi setting (on when nothing is stored).
    static bool viedoAutoPlayInWifi();
    // Stores the setting and writes the user defaults at once.
    static void configViedoAutoPlayInWifi(bool autoPlay);
    // Whether a list may start a video by itself now: the setting is on and
    // the connection is Wi-Fi (the local connection decides while the
    // monitor reports no network and not mobile data).
    static bool isAutoPlay();
    // Whether any output of the audio session's current route is headphones.
    static bool isHeadsetPluggedIn();
    // The title of a mobile-data alert, by the cellular generation.
    static const char* mobileDataAlertTitle();
    // "NotReachable" (0), "手机网" (1), "WiFi" (2), else "Unknown".
    static std::string stringForNetConnectStatus(int64_t status);
};
