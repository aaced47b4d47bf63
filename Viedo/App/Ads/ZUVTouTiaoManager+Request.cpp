// The bid request as the client fills it.
#include "App/Ads/ZUVTouTiaoManager.h"

#include <cmath>
#include <cstdio>

#include "App/Ads/ZUVLaunchAdView.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DeviceFacts.h"
#include "Reachability.h"
#include "Settings.h"
#include "UIScreen.h"

namespace {

// The server clock with six decimals, then the signed-in uid (0 without one).
std::string bidRequestId() {
    // A null record from getMyself counts as uid 0. With a clock of 1700000000.5 and uid 42 the
    // text that gets hashed is "1700000000.50000042": the uid follows the sixth decimal with no
    // separator.
    auto myself = ZUVPersonInfo::getMyself();
    long uid = myself ? static_cast<long>(myself->uid) : 0;
    char text[128];
    std::snprintf(text, sizeof text, "%f%ld", ZUVLoginToken::getServeTime(), uid);
    return NSString_Extension::md5(text);
}

// Wi-Fi answers at once, and only a WWAN status goes on to the second switch for its generation.
// Every other status, and a generation not listed, is sent as ConnUnKnown, so the bid still goes
// out.
ad::ConnectionType bidConnectionType() {
    auto reachability = Reachability::sharedReachability();
    switch (reachability->currentStatus()) {
        case ReachabilityStatusViaWiFi: return ad::Wifi;
        case ReachabilityStatusViaWWAN: break;
        default: return ad::ConnUnKnown;
    }
    switch (reachability->cellularGeneration()) {
        case ReachabilityCellular4G: return ad::Mobile4G;
        case ReachabilityCellular3G: return ad::Mobile3G;
        case ReachabilityCellular2G: return ad::Mobile2G;
        default: return ad::ConnUnKnown;
    }
}

// Rounds halves up, so 375.5 gives 376. The test before the cast sends zero, negative values and
// NaN to 0; a negative cast to unsigned could otherwise become a huge size.
uint32_t bidWholePoints(double points) { return points > 0 ? static_cast<uint32_t>(std::lround(points)) : 0; }

}  // namespace

ad::BidRequest ZUVTouTiaoManager::getBidRequest() {
    ad::BidRequest request;
    request.set_requestid(bidRequestId());
    request.set_apiversion(NSString_Extension::appVersion());
    *request.mutable_app() = getApp();
    *request.mutable_device() = getDevice();
    *request.mutable_geo() = getGeo();
    // The slots live in a temporary vector that lasts as long as the loop, so each one can be
    // moved into the request instead of copied.
    for (auto& slot : getAdSlots()) *request.add_adslots() = std::move(slot);
    return request;
}

ad::App ZUVTouTiaoManager::getApp() {
    ad::App app;
    app.set_id(Settings::sharedSettings()->secret(SettingsKey::adPartnerAppId));
    app.set_name(kProductName);
    app.set_version(ZUVStatisticData::getAppVersionCode());
    app.set_ispaidapp(false);
    return app;
}

ad::Device ZUVTouTiaoManager::getDevice() {
    ad::Device device;
    device.set_did(ZUVStatisticData::getIDFA());
    device.set_type(ZUVCommonDefine::isPad() ? ad::Pad : ad::Phone);
    device.set_os(ad::Ios);
    device.set_osversion(DeviceFacts::shared()->systemVersion());
    device.set_vendor("Apple");
    device.set_model(ZUVStatisticData::deviceModel());
    device.set_ua("");
    device.set_ip(ZUVStatisticData::getClientIP());
    device.set_conntype(bidConnectionType());
    device.set_mac("");
    return device;
}

ad::Geo ZUVTouTiaoManager::getGeo() {
    ad::Geo geo;
    geo.set_latitude(0);
    geo.set_longitude(0);
    return geo;
}

// Offers a single slot. Its height is what the splash view leaves free: with a 667-point screen
// and a band of 100 points the partner is asked for 567.
std::vector<ad::AdSlot> ZUVTouTiaoManager::getAdSlots() {
    ad::AdSlot slot;
    slot.set_id(Settings::sharedSettings()->secret(SettingsKey::adPartnerSlotId));
    slot.set_adtype(ad::Splash);
    slot.set_pos(ad::FullScreen);
    // The picture fills the screen above the splash view's logo band.
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    ad::SizeAd* size = slot.add_acceptedsize();
    size->set_width(bidWholePoints(screen.width));
    size->set_height(bidWholePoints(screen.height - ZUVLaunchAdView::bottomBandHeight(screen.height)));
    // The creative type and the three interaction types below are the ones adinfoFromBidResponse
    // accepts. Change both places together, or the partner can win with an ad that is then
    // dropped.
    slot.add_acceptedcreativetypes(ad::Image);
    slot.add_acceptedinteractiontype(ad::NoInteraction);
    slot.add_acceptedinteractiontype(ad::Surfing);
    slot.add_acceptedinteractiontype(ad::InApp);
    std::vector<ad::AdSlot> slots;
    slots.push_back(std::move(slot));
    return slots;
}
