#pragma once
// The splash-ad view. Until it is built it shows nothing: the ad ends at
// once, untapped, so its event block hears nil on the main queue.
#include <functional>
#include <memory>

#include "App/Ads/ZUVLaunchAdInfo.h"

class ZUVLaunchAdView {
public:
    // Hears the ad record when the user tapped the ad, nil otherwise.
    using EventBlock = std::function<void(const std::shared_ptr<ZUVLaunchAdInfo>& tapped)>;

    static void showAdInfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo, EventBlock eventForAdView);
    // Keeps a shown ad above a screen that just appeared.
    static void changePositionToFront();
};
