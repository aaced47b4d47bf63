#include "App/Ads/ZUVResult+Ads.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVDbAdCloseInfo.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonValue.h"

namespace {

// The records of a page's worth of an array of ad objects (a page mixes in
// one ad per video at most); nothing when it is no array.
std::optional<Value::List> adRecords(const Json& array) {
    if (!array.is_array()) return std::nullopt;
    return ZUVReplyList::recordValues<ZUVAdInfo>(array, ZUVReplyList::kMostPerPage);
}

// The first ad of the pool with the area anchored to the video, taken out
// of the pool; `usable` rules out ads the list must not show.
template <class Usable>
std::shared_ptr<ZUVAdInfo> takeAnchoredAd(Value::List& pool, uint64_t area, int64_t vid, Usable usable) {
    for (auto entry = pool.begin(); entry != pool.end(); ++entry) {
        auto ad = entry->objectAs<ZUVAdInfo>();
        if (!ad || ad->area != area || ad->y != vid || !usable(*ad)) continue;
        pool.erase(entry);
        return ad;
    }
    return nullptr;
}

// Decides, for every ad of the area anchored to one of `videos` whose closed
// state is not known yet, whether its user closed it: all in one read of the
// closed-ad table, instead of one read per ad as the walk meets it.
void markClosedAnchoredAds(const Value::List& pool, uint64_t area, const Value::List& videos) {
    std::unordered_set<int64_t> anchors;
    for (const Value& entry : videos)
        if (auto video = entry.objectAs<ZUVViedoInfo>()) anchors.insert(video->vid);
    std::vector<std::shared_ptr<ZUVAdInfo>> unknown;
    std::vector<uint64_t> adids;
    for (const Value& entry : pool) {
        auto ad = entry.objectAs<ZUVAdInfo>();
        if (!ad || ad->area != area || ad->hasSearchSqlCloseAdinfo || !anchors.count(ad->y)) continue;
        unknown.push_back(ad);
        adids.push_back(ad->adid);
    }
    if (unknown.empty()) return;
    auto closes = ZUVDbAdCloseInfo::create();
    auto closed = closes ? closes->closedAmong(adids) : std::unordered_set<uint64_t>();
    for (auto& ad : unknown) {
        ad->hasCloseAdinfo = closed.count(ad->adid) > 0;
        ad->hasSearchSqlCloseAdinfo = true;
    }
}

void setDataFrom(ZUVResult& result, std::optional<Value::List> records) {
    if (records) result.data = Value(std::move(*records));
}

}  // namespace

namespace ZUVResult_Ads {

void changeAdInfoListFromData(ZUVResult& result) {
    const Json& adlist = JsonValue::member(result.dataOriginal(), "adlist");
    if (!result.dataOriginal().is_object() || !adlist.is_object()) return;
    setDataFrom(result, adRecords(JsonValue::member(adlist, "v")));
}

std::optional<Value::List> getDataForAdinfo(const ZUVResult& result) {
    return adRecords(JsonValue::member(result.dataResponse(), "adInfo"));
}

std::optional<Value::List> getDataForAdinfo_fromData(const ZUVResult& result) {
    return adRecords(JsonValue::member(JsonValue::member(result.dataResponse(), "data"), "adInfo"));
}

Value::List getDataForAdinfoFromListSource(const Value::List& videos, uint64_t area, const Value::List& source) {
    Value::List pool = source;
    markClosedAnchoredAds(pool, area, videos);
    Value::List mixed;
    mixed.reserve(videos.size() + pool.size());
    auto notClosed = [](const ZUVAdInfo& ad) { return !ad.hasCloseAdinfo; };
    for (const Value& entry : videos) {
        mixed.push_back(entry);
        auto video = entry.objectAs<ZUVViedoInfo>();
        if (!video) continue;
        if (auto ad = takeAnchoredAd(pool, area, video->vid, notClosed)) mixed.emplace_back(std::move(ad));
    }
    return mixed;
}

Value::List getDataForAdinfoFromList(const ZUVResult& result, const Value::List& videos, uint64_t area) {
    return getDataForAdinfoFromListSource(videos, area, getDataForAdinfo(result).value_or(Value::List()));
}

Value::List getAdinfoVideoTypeFromList(const ZUVResult& result, const Value::List& videos, uint64_t area) {
    Value::List pool = getDataForAdinfo(result).value_or(Value::List());
    Value::List mixed;
    mixed.reserve(videos.size() + pool.size());
    for (const Value& entry : videos) {
        mixed.push_back(entry);
        auto video = entry.objectAs<ZUVViedoInfo>();
        if (!video) continue;
        if (auto ad = takeAnchoredAd(pool, area, video->vid, [](const ZUVAdInfo&) { return true; })) {
            ad->calculationImageSize();
            mixed.emplace_back(std::move(ad));
        }
    }
    // Each top ad goes in front of the ones before it.
    Value::List top;
    for (const Value& entry : pool) {
        auto ad = entry.objectAs<ZUVAdInfo>();
        if (ad && ad->area == area && ad->y == 0) top.push_back(entry);
    }
    std::reverse(top.begin(), top.end());
    mixed.insert(mixed.begin(), top.begin(), top.end());
    return mixed;
}

void registerAdResultTransforms() {
    ZUVResultTransforms::registerTransform("changeAdInfoListFromData", changeAdInfoListFromData);
    ZUVResultTransforms::registerTransform("getDataForAdinfo",
                                           [](ZUVResult& result) { setDataFrom(result, getDataForAdinfo(result)); });
    ZUVResultTransforms::registerTransform(
        "getDataForAdinfo_fromData", [](ZUVResult& result) { setDataFrom(result, getDataForAdinfo_fromData(result)); });
}

}  // namespace ZUVResult_Ads
