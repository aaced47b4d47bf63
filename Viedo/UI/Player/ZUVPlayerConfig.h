#pragma once
// Player settings and device checks shared by the screens that play video.
#include "NSObject.h"

class ZUVPlayerConfig : public NSObject {
public:
    // Whether any output of the audio session's current route is headphones.
    static bool isHeadsetPluggedIn();
};
