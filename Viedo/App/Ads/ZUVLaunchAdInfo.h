#pragma once
// One splash ad: an own ad filled from its server object, or the ad
// partner's (built from a bid response, with its request id and tracking
// URLs).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"

// What tapping a splash ad opens (its `kpAdType`).
enum ZUVLaunchAdType : int32_t {
    ZUVLaunchAdTypeLiveRoom = 1,
    ZUVLaunchAdTypeWebPage = 2,
    ZUVLaunchAdTypeVideo = 3,
    ZUVLaunchAdTypeTopic = 4,
};

class ZUVLaunchAdInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVLaunchAdInfo> create() { return createObject<ZUVLaunchAdInfo>(); }

    // The mapper alone; null for anything but an object.
    static std::shared_ptr<ZUVLaunchAdInfo> recordFromDictionary(const Json& dictionary);
    // The partner's place in the rotation: ask the partner when its turn
    // comes.
    static std::shared_ptr<ZUVLaunchAdInfo> adinfoTouTiao();
    // Whether a stored ad object can be shown now: it names a picture and
    // the picture is in the image loader's disk cache.
    static bool enabledForShow(const Json& dictionary);

    // An ad with nothing to open when tapped.
    bool onlyForShow() const;
    // Everything but the rotation weight.
    std::shared_ptr<ZUVLaunchAdInfo> copy() const;

    const JsonFieldList& jsonFields() const override;

    uint32_t kpAdId = 0;
    int32_t kpAdType = 0;  // ZUVLaunchAdType; any other value opens nothing
    std::string kpAdImgUrl;
    int32_t kpAdShowTime = 0;  // seconds on screen
    uint32_t kpAdMemberid = 0;
    std::string kpAdGoUrl;
    uint32_t kpAdVid = 0;
    uint32_t kpAdTopicId = 0;
    uint32_t weight = 0;  // higher shows first
    bool isTouTiaoAd = false;
    // The partner's ad only: the bid response's request id and the
    // creative's show and click tracking URLs, in its order.
    std::string requestId;
    std::vector<std::string> showUrls;
    std::vector<std::string> clickUrls;
};
