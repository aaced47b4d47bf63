#include "App/Ads/ZUVLaunchAdView.h"

#include "DispatchQueue.h"
#include "Log.h"

void ZUVLaunchAdView::showAdInfo(const std::shared_ptr<ZUVLaunchAdInfo>&, EventBlock eventForAdView) {
    Log::debug("splash-ad view not built yet: the ad ends unshown");
    if (!eventForAdView) return;
    DispatchQueue::main()->async([eventForAdView = std::move(eventForAdView)] { eventForAdView(nullptr); });
}

void ZUVLaunchAdView::changePositionToFront() {}
