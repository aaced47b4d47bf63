#include "App/Ads/ZUVLaunchAdvManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdView.h"
#include "App/AppDelegate.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

constexpr double kForegroundAdInterval = 24 * 3600;

std::shared_ptr<ZUVLaunchAdInfo> launchAdvRecord(const Json& ads, const std::string& id) {
    return ZUVLaunchAdInfo::recordFromDictionary(JsonValue::member(ads, id));
}

// The partner's placeholder when its slot may have its turn now.
std::shared_ptr<ZUVLaunchAdInfo> launchAdvPartnerTurn(bool fromForeground) {
    if (fromForeground || !ZUVDataManager::sharedDataManager()->showToutiaoAd()) return nullptr;
    return ZUVLaunchAdInfo::adinfoTouTiao();
}

}  // namespace

std::shared_ptr<ZUVLaunchAdInfo> ZUVLaunchAdvManager::showLaunchAdInfoSourceFromEnterForeground(
    bool fromForeground) const {
    if (fromForeground) {
        auto shownAt = currentAdDate();
        if (!shownAt || *shownAt + kForegroundAdInterval > ZUVLoginToken::getServeTime()) return nullptr;
    }
    std::vector<std::string> rotation;
    for (const auto& id : arrayInfoAdids())
        if (id.is_string()) rotation.push_back(id.get<std::string>());
    if (rotation.empty()) return nullptr;
    std::string current = currentAdid().value_or("");
    auto position = std::find(rotation.begin(), rotation.end(), current);
    if (position == rotation.end()) {
        position = rotation.begin();
        current = *position;
    }
    if (NSNull_m::isNull(current)) return nullptr;

    Json ads = infoAds();
    if (rotation.size() == 1) {
        if (current == kTouTiaoAdId) return launchAdvPartnerTurn(fromForeground);
        return ZUVLaunchAdInfo::enabledForShow(JsonValue::member(ads, current)) ? launchAdvRecord(ads, current)
                                                                                : nullptr;
    }
    std::size_t start = static_cast<std::size_t>(position - rotation.begin());
    for (std::size_t step = 1; step <= rotation.size() + 1; ++step) {
        std::size_t index = (start + step) % rotation.size();
        const std::string& id = rotation[index];
        if (id == kTouTiaoAdId) {
            if (auto partner = launchAdvPartnerTurn(fromForeground)) return partner;
            continue;
        }
        // Back at the ad shown last: it shows again even if its picture
        // is gone.
        if (index == start || ZUVLaunchAdInfo::enabledForShow(JsonValue::member(ads, id)))
            return launchAdvRecord(ads, id);
    }
    return nullptr;
}

void ZUVLaunchAdvManager::configUserDefaultLaunchAdinfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    if (!adInfo) return;
    setCurrentAdid(adInfo->isTouTiaoAd ? std::string(kTouTiaoAdId) : std::to_string(adInfo->kpAdId));
    setCurrentAdDate(ZUVLoginToken::getServeTime());
}

void ZUVLaunchAdvManager::configLaunchAdEvent_WillEnterForeground() {
    auto app = AppDelegate::shared();
    auto window = app ? app->window() : nullptr;
    auto root = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    if (!root) return;
    if (auto presented = root->presentedViewController();
        presented && !std::dynamic_pointer_cast<UINavigationController>(presented))
        return;
    auto adInfo = showLaunchAdInfoSourceFromEnterForeground(true);
    if (!adInfo) return;
    std::weak_ptr<ZUVLaunchAdvManager> weak = std::static_pointer_cast<ZUVLaunchAdvManager>(shared_from_this());
    ZUVLaunchAdView::showAdInfo(adInfo, [weak](int64_t event, const std::shared_ptr<ZUVLaunchAdInfo>& tapped) {
        auto self = weak.lock();
        if (self && event == ZUVLaunchAdViewEventTapped) self->showEventAdInfoToShow(tapped);
    });
    configUserDefaultLaunchAdinfo(adInfo);
}
