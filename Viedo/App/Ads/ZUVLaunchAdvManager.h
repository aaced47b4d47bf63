#pragma once
// The splash ads: the rotation of the server's own ads and the ad
// partner's slot, kept in the user defaults and synchronised with the
// server's list after each app configuration. Main thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"

class ZUVLaunchAdInfo;

class ZUVLaunchAdvManager : public NSObject {
public:
    // The rotation entry of the ad partner's slot.
    static constexpr const char* kTouTiaoAdId = "toutiao";
    // Ads below this weight come after the partner's slot.
    static constexpr uint64_t kTouTiaoSlotWeight = 20;
    // The most ads the rotation takes from one list: a longer list is a
    // server's slip, and every ad costs a picture download.
    static constexpr std::size_t kMaximumAds = 20;

    static constexpr const char* kAdIdsKey = "_key_LaunchAdids";
    static constexpr const char* kAdsInfoKey = "_key_LaunchAdsInfo";
    static constexpr const char* kCurrentAdIdKey = "_key_LaunchCurrentAdid";
    static constexpr const char* kAdDateKey = "_key_LaunchAdDate";
    static constexpr const char* kFirstGetKey = "isFirstGetLaunchAdv";

    static std::shared_ptr<ZUVLaunchAdvManager> sharedAdManager();
    static std::shared_ptr<ZUVLaunchAdvManager> create() { return createObject<ZUVLaunchAdvManager>(); }

    // Brings the stored rotation in line with the "kpAdIdList" of a reply's
    // data (its first kMaximumAds ads): changed or new ads are fetched
    // ("GetKpAdInfo") and their pictures prefetched, ads no longer listed
    // are dropped, the partner's slot stays. Of the fetched ads only those
    // listed are looked at, sorted out off the main thread. Anything but an
    // object does nothing.
    void changeUpdateAdInfoList(const Json& data);

    // The next ad to show: an own ad, the partner's placeholder (only at
    // launch, with partner ads on) or null. From the foreground only own
    // ads, and only 24 hours (server clock) after the last shown one.
    std::shared_ptr<ZUVLaunchAdInfo> showLaunchAdInfoSourceFromEnterForeground(bool fromForeground) const;
    // Records that this ad is being shown now.
    void configUserDefaultLaunchAdinfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo);
    // On return to the foreground over the main screens: the next own ad,
    // when one is due.
    void configLaunchAdEvent_WillEnterForeground();
    // Opens the target of a tapped ad; null or an ad without a target
    // opens nothing.
    void showEventAdInfoToShow(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo);

    // The live-room route's texts.
    static constexpr const char* kLiveRoomQueryStatus = " 查询房间信息中... ";
    static constexpr const char* kLiveRoomFailedToast = " 查询房间信息失败 ";
    static constexpr const char* kLiveRoomAbnormalToast = " 查询房间信息异常 ";
    static constexpr const char* kLiveRoomAlertTitle = "温馨提示";
    static constexpr const char* kLiveRoomAlertMessage = "查看该主播信息异常,稍后重试";
    static constexpr const char* kLiveRoomAlertButton = "确定";
    static constexpr const char* kLiveRoomRoute = "A39:102";

    // The stored state; each setter writes (null removes the key) and
    // synchronises at once.
    // The rotation: ad id texts in showing order.
    Json arrayInfoAdids() const;
    void setArrayInfoAdids(const Json& ids);
    // Ad id text -> the ad's server object.
    Json infoAds() const;
    void setInfoAds(const Json& ads);
    std::optional<std::string> currentAdid() const;
    void setCurrentAdid(const std::optional<std::string>& adid);
    // Server time the last ad was shown, seconds since 1970.
    std::optional<double> currentAdDate() const;
    void setCurrentAdDate(const std::optional<double>& date);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // The live room of a tapped ad: after a sign-in when needed, the room
    // is looked up and its visit recorded.
    void openLiveRoomAd(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo);
    void loginSuccess();
    void loginEnded();
    void observeLogin(bool observe);
    void requestLiveRoomInfo();

    // The ad whose live room is being opened, until that ends.
    std::shared_ptr<ZUVLaunchAdInfo> liveRoomAd_;

    // Stores the ads "GetKpAdInfo" answered with and the rotation by weight.
    void applyFetchedAds(const Json& received, const Json& listed);
};
