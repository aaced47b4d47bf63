/*
 * Builds section records in three ways: parsed from a reply, made empty for today's picks, or
 * duplicated from an existing record. Parsing has two steps, the plain fields through the table in
 * jsonFields and then the nested videos in didFillFromJson. Neither step reads the state that the
 * pages set, so a freshly parsed section starts with the header's defaults there.
 */
#include "UI/Home/Model/ZUVHomeSort.h"

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonFields.h"
#include "JsonValue.h"
#include "UI/Home/Model/ZUVRollModel.h"

std::shared_ptr<ZUVHomeSort> ZUVHomeSort::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVHomeSort>(dictionary);
}

std::shared_ptr<ZUVHomeSort> ZUVHomeSort::todayFeatured() {
    auto section = create();
    section->isTodayFeatured = true;
    section->name = "今日精选";
    return section;
}

std::shared_ptr<ZUVHomeSort> ZUVHomeSort::copy() const {
    // The fields are copied one by one, so a field added to the class must be added here too, or
    // sections would lose its value whenever a load copies them.
    auto other = create();
    other->vtid = vtid;
    other->name = name;
    other->imgUrl = imgUrl;
    other->hotFlagTime = hotFlagTime;
    other->newFlagTime = newFlagTime;
    other->vinfoList = vinfoList;
    other->isTodayFeatured = isTodayFeatured;
    other->adInfos = adInfos;
    other->adRollInfo = adRollInfo;
    other->isRefreshingMore = isRefreshingMore;
    other->hotFlag = hotFlag;
    other->newFlag = newFlag;
    return other;
}

const JsonFieldList& ZUVHomeSort::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVHomeSort>()
                                            .field("vtid", &ZUVHomeSort::vtid)
                                            .field("name", &ZUVHomeSort::name)
                                            .field("imgUrl", &ZUVHomeSort::imgUrl)
                                            .field("hotFlagTime", &ZUVHomeSort::hotFlagTime)
                                            .field("newFlagTime", &ZUVHomeSort::newFlagTime);
    return fields;
}

bool ZUVHomeSort::didFillFromJson(const Json& object) {
    vinfoList =
        ZUVReplyList::records<ZUVViedoInfo>(JsonValue::member(object, "vinfoList"), ZUVReplyList::kMostPerPage);
    return true;
}
