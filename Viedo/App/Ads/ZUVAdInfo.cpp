/*
 * Maps an ad's JSON fields to a record, names its placement for analytics, measures its picture
 * and reports its events. calculationImageSize fills the size that calculationHeightWithWidth
 * reads, so it has to run first for the picture's real proportion to count. trackShownOnce puts
 * the isReport guard in front of trackAdEvent, which itself keeps no memory of what was sent.
 */
#include "App/Ads/ZUVAdInfo.h"

#include <array>

#include "Common/Helpers/NSString+ImageSize.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonFields.h"
#include "UsageAnalytics.h"

namespace {
// The label of each area up to 8; 8 is a format for the category's name.
constexpr std::array<const char*, 8> kAreaLabels = {
    "广告_其他位置", "广告_今日精选", "广告_分类推荐之间", "广告_视频详情",
    "广告_专题",     "广告_榜单",     "广告_关注人视频列表", "广告_搜索结果视频列表",
};
constexpr const char* kCategoryLabelPrefix = "广告_分类";
}  // namespace

std::shared_ptr<ZUVAdInfo> ZUVAdInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVAdInfo>(dictionary);
}

const JsonFieldList& ZUVAdInfo::jsonFields() const {
    // Built on the first call and shared by all records, which works because it holds member
    // pointers and no values. The members kept by the client, such as isReport and width_adinfo,
    // are left out, so a reply cannot fill them.
    static const JsonFieldList fields = JsonFields<ZUVAdInfo>()
                                            .field("adid", &ZUVAdInfo::adid)
                                            .field("title", &ZUVAdInfo::title)
                                            .field("type", &ZUVAdInfo::type)
                                            .field("adType", &ZUVAdInfo::adType)
                                            .field("logoUrl", &ZUVAdInfo::logoUrl)
                                            .field("nick", &ZUVAdInfo::nick)
                                            .field("showUrl", &ZUVAdInfo::showUrl)
                                            .field("goUrl", &ZUVAdInfo::goUrl)
                                            .field("area", &ZUVAdInfo::area)
                                            .field("openFlag", &ZUVAdInfo::openFlag)
                                            .field("x", &ZUVAdInfo::x)
                                            .field("y", &ZUVAdInfo::y)
                                            .field("timeToShowClose", &ZUVAdInfo::timeToShowClose)
                                            .field("timeToAutoClose", &ZUVAdInfo::timeToAutoClose)
                                            .field("goAppleId", &ZUVAdInfo::goAppleId);
    return fields;
}

std::optional<std::string> ZUVAdInfo::advArea() const {
    // The area comes from the server, so it is checked before it indexes the table; being
    // unsigned, it needs no lower bound. Area 3 gives the fourth label, 8 joins the prefix and
    // advInCategory, and 9 gives nullopt.
    if (area < kAreaLabels.size()) return kAreaLabels[area];
    if (area == ZUVAdAreaCategoryGrid) return kCategoryLabelPrefix + advInCategory;
    return std::nullopt;
}

double ZUVAdInfo::calculationHeightWithWidth(double width) const {
    return clampedPictureHeight(width_adinfo, height_adinfo, width);
}

void ZUVAdInfo::calculationImageSize() {
    CGSize size = NSString_ImageSize::imageSize(showUrl);
    width_adinfo = size.width;
    height_adinfo = size.height;
}

void ZUVAdInfo::trackAdEvent(ZUVAdEvent event) const {
    // A shown ad 57 in area 3 sends "e3023" with "57" and "3", then "UMe3023" with the label of
    // area 3. Closed is the fallthrough, so a new event needs its own branch here.
    const char* code = event == ZUVAdEvent::Click ? "3022" : event == ZUVAdEvent::Shown ? "3023" : "3024";
    ZUVStatisticData::defaltStat()->trackEvent(std::string("e") + code, std::to_string(adid),
                                               std::to_string(static_cast<int64_t>(area)), std::nullopt, nullptr);
    // An area without a label still sends the event, with an empty one.
    UsageAnalytics::shared()->event(std::string("UMe") + code, advArea().value_or(""));
}

bool ZUVAdInfo::trackShownOnce() {
    if (isReport) return false;
    isReport = true;
    trackAdEvent(ZUVAdEvent::Shown);
    return true;
}
