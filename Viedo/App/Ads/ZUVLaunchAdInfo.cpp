/*
 * Fills splash ad records from JSON through one table of keys and members, and answers what
 * callers need before showing one: whether its picture is cached and whether a tap opens anything.
 * The partner's turn is an otherwise empty record with a flag set. A new member has to be added to
 * both the field table and the hand-written copy.
 */
#include "App/Ads/ZUVLaunchAdInfo.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "ImageCache.h"
#include "JsonFields.h"
#include "JsonValue.h"

std::shared_ptr<ZUVLaunchAdInfo> ZUVLaunchAdInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVLaunchAdInfo>(dictionary);
}

// The type stays 0 here, so onlyForShow answers true for this record.
std::shared_ptr<ZUVLaunchAdInfo> ZUVLaunchAdInfo::adinfoTouTiao() {
    auto placeholder = create();
    placeholder->isTouTiaoAd = true;
    return placeholder;
}

// Works on the raw object, without building a record. The picture's address is itself the disk
// cache key, so it must be the same text the picture was stored under.
bool ZUVLaunchAdInfo::enabledForShow(const Json& dictionary) {
    const Json& imageUrl = JsonValue::member(dictionary, "kpAdImgUrl");
    if (NSNull_m::isNull(imageUrl)) return false;
    return ImageCache::sharedImageCache()->diskImageExistsWithKey(JsonValue::stringValue(imageUrl));
}

// Built on the first call and shared by all records, which works because it holds member pointers
// and no values.
const JsonFieldList& ZUVLaunchAdInfo::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVLaunchAdInfo>()
                                            .field("kpAdId", &ZUVLaunchAdInfo::kpAdId)
                                            .field("kpAdType", &ZUVLaunchAdInfo::kpAdType)
                                            .field("kpAdImgUrl", &ZUVLaunchAdInfo::kpAdImgUrl)
                                            .field("kpAdShowTime", &ZUVLaunchAdInfo::kpAdShowTime)
                                            .field("kpAdMemberid", &ZUVLaunchAdInfo::kpAdMemberid)
                                            .field("kpAdGoUrl", &ZUVLaunchAdInfo::kpAdGoUrl)
                                            .field("kpAdVid", &ZUVLaunchAdInfo::kpAdVid)
                                            .field("kpAdTopicId", &ZUVLaunchAdInfo::kpAdTopicId)
                                            .field("weight", &ZUVLaunchAdInfo::weight)
                                            .field("isTouTiaoAd", &ZUVLaunchAdInfo::isTouTiaoAd)
                                            .field("requestId", &ZUVLaunchAdInfo::requestId)
                                            .field("showUrls", &ZUVLaunchAdInfo::showUrls)
                                            .field("clickUrls", &ZUVLaunchAdInfo::clickUrls);
    return fields;
}

// Types 1, 3 and 4 count as opening something even if their id is 0; type 2 depends on its
// address. Type 0, the default, falls through to true.
bool ZUVLaunchAdInfo::onlyForShow() const {
    switch (kpAdType) {
    case ZUVLaunchAdTypeLiveRoom:
    case ZUVLaunchAdTypeVideo:
    case ZUVLaunchAdTypeTopic: return false;
    case ZUVLaunchAdTypeWebPage: return NSNull_m::isNull(kpAdGoUrl);
    default: return true;
    }
}

// The copy's weight stays at its default of 0. Strings and URL lists are copied by value, so later
// changes to one record do not reach the other.
std::shared_ptr<ZUVLaunchAdInfo> ZUVLaunchAdInfo::copy() const {
    auto other = create();
    other->kpAdId = kpAdId;
    other->kpAdType = kpAdType;
    other->kpAdImgUrl = kpAdImgUrl;
    other->kpAdShowTime = kpAdShowTime;
    other->kpAdGoUrl = kpAdGoUrl;
    other->kpAdVid = kpAdVid;
    other->kpAdTopicId = kpAdTopicId;
    other->kpAdMemberid = kpAdMemberid;
    other->isTouTiaoAd = isTouTiaoAd;
    other->requestId = requestId;
    other->showUrls = showUrls;
    other->clickUrls = clickUrls;
    return other;
}
