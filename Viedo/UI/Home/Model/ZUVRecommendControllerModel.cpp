/*
 * Takes replies into the loading lists, mixes ads into copies of the sections and publishes the
 * outcome in the shown lists. The home page reply has to go in before the categories, because
 * getHomeSortListSuccessData carries over the leading section that getHomePageSuccessData put
 * there. The mixing comes after both, and reloadDataPreview last. The address refresh stands apart
 * from this path and writes straight into the shown carousel records. Today's picks is recognised
 * only at the front of a section list, so its position matters throughout.
 */
#include "UI/Home/Model/ZUVRecommendControllerModel.h"

#include <algorithm>
#include <map>
#include <optional>

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/DB/ZUVDbVtidHotNew.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "NSDate.h"
#include "NSUserDefaults.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

using SortList = ZUVRecommendControllerModel::SortList;

bool leadsWithTodaysPicks(const SortList& sections) {
    return !sections.empty() && sections.front() && sections.front()->isTodayFeatured;
}

// Null videos are skipped, so the result can be shorter than the input and its positions need not
// match those of the videos.
std::vector<int64_t> idsOf(const std::vector<std::shared_ptr<ZUVViedoInfo>>& videos) {
    std::vector<int64_t> ids;
    ids.reserve(videos.size());
    for (const auto& video : videos)
        if (video) ids.push_back(video->vid);
    return ids;
}

// The ids of today's picks when they lead the sections; an empty list
// otherwise.
std::vector<int64_t> todaysPicksIds(const SortList& sections) {
    return leadsWithTodaysPicks(sections) ? idsOf(sections.front()->vinfoList) : std::vector<int64_t>();
}

// The slot y + 2x of a two-column grid with `slots` slots; none outside it
// (and for coordinates whose sum does not fit).
std::optional<size_t> gridSlot(int64_t x, int64_t y, size_t slots) {
    int64_t twice = 0;
    int64_t slot = 0;
    // With x = 1 and y = 1 the slot is 1 + 2 * 1 = 3, the last of four slots; with only three
    // slots there is none.
    if (__builtin_mul_overflow(x, 2, &twice) || __builtin_add_overflow(y, twice, &slot)) return std::nullopt;
    if (slot < 0 || static_cast<uint64_t>(slot) >= slots) return std::nullopt;
    return static_cast<size_t>(slot);
}

// Sets the category's hot and new marks where its times differ from those
// stored when the user last opened it. Marks are only set here, never
// cleared.
void markHotAndNew(const SortList& categories) {
    std::vector<int64_t> vtids;
    for (const auto& category : categories)
        if (category) vtids.push_back(category->vtid);
    // A lookup without a result is treated like one that found no stored times.
    const auto stored = ZUVDbVtidHotNew::searchInfoForNewAndHot(vtids).value_or(std::map<int64_t, Json>());
    for (const auto& category : categories) {
        // A category with neither time has nothing to announce and is passed over.
        if (!category || (category->hotFlagTime == 0 && category->newFlagTime == 0)) continue;
        auto found = stored.find(category->vtid);
        const Json times = found == stored.end() ? Json::object() : found->second;
        auto storedTime = [&times](const char* key) {
            return static_cast<uint64_t>(JsonValue::integerValue(JsonValue::member(times, key)));
        };
        // Tests for a difference, not for a later time. With a stored "timehot" of 100 and a
        // hotFlagTime of 200 the hot mark is set; with 200 stored it is left as it was.
        if (storedTime("timehot") != category->hotFlagTime) category->hotFlag = true;
        if (storedTime("timenew") != category->newFlagTime) category->newFlag = true;
    }
}

}  // namespace

void ZUVRecommendControllerModel::getHomePageSuccessData(const ZUVHomePageModel& page) {
    arrayRollDatasCache = page.RollList;

    arrayThemeDatasCache = page.TopicListWithRanking;
    // Only the first topic is tested, so a rank-list topic further down stays. The page's own list
    // is not changed, since the erasing is done on the copy.
    if (!arrayThemeDatasCache.empty() && arrayThemeDatasCache.front() && arrayThemeDatasCache.front()->bangFlag)
        arrayThemeDatasCache.erase(arrayThemeDatasCache.begin());

    // Today's picks is filled in a copy: the shown generation may hold the
    // present one.
    SortList sections = arraySortDatasCache;
    if (leadsWithTodaysPicks(sections)) {
        sections.front() = sections.front()->copy();
    } else {
        sections.insert(sections.begin(), ZUVHomeSort::todayFeatured());
    }
    // Ad slots carried over by the copy still belong to the previous videos until mixAds sizes
    // them anew.
    sections.front()->vinfoList = page.TodayRecommend;
    arraySortDatasCache = std::move(sections);

    // The marks go on the category records held by the page, not on the loading sections.
    markHotAndNew(page.videoTypesAll);
    configTimeRefresh();
    configTimeRefreshUrls();
}

void ZUVRecommendControllerModel::getHomeSortListSuccessData(const ZUVResult& result) {
    if (!result.data.isList()) return;
    SortList sections;
    // Today's picks came with the home page reply and is not expected in this one, so it is
    // carried over. The earlier categories are dropped, even when the new list is empty.
    if (leadsWithTodaysPicks(arraySortDatasCache)) sections.push_back(arraySortDatasCache.front());
    for (const Value& entry : result.data.list())
        if (auto section = entry.objectAs<ZUVHomeSort>()) sections.push_back(std::move(section));
    arraySortDatasCache = std::move(sections);
}

ZUVRecommendControllerModel::SortList ZUVRecommendControllerModel::sectionCopies(const SortList& sections) {
    SortList copies;
    copies.reserve(sections.size());
    // Dropping null sections matters to mixAds, which dereferences each section without a test.
    for (const auto& section : sections)
        if (section) copies.push_back(section->copy());
    return copies;
}

void ZUVRecommendControllerModel::mixAds(const SortList& ownSections, const AdList& adsToday,
                                         const RollList& footers) {
    // Copies bring along the footers of an earlier mixing. Without this step the test for a free
    // section below would keep those and turn the new ones away.
    for (const auto& section : ownSections) section->adRollInfo = nullptr;

    if (leadsWithTodaysPicks(ownSections)) {
        auto& today = *ownSections.front();
        // Empties all slots and makes them as many as the videos, so ads of an earlier mixing
        // disappear along with a former length.
        today.adInfos.assign(today.vinfoList.size(), nullptr);
        for (const auto& ad : adsToday) {
            if (!ad || ad->area != ZUVAdAreaTodayRecommend || ad->goUrl.empty()) continue;
            if (auto slot = gridSlot(ad->x, ad->y, today.adInfos.size())) today.adInfos[*slot] = ad;
        }
    }

    for (const auto& footer : footers) {
        // y counts sections from 1, and today's picks is number 1 when it leads. With three
        // sections, y = 3 goes to index 2, while 0 and 4 are dropped.
        if (!footer || footer->y <= 0 || static_cast<uint64_t>(footer->y) > ownSections.size()) continue;
        auto& section = *ownSections[static_cast<size_t>(footer->y - 1)];
        if (!section.adRollInfo) section.adRollInfo = footer;
    }
}

void ZUVRecommendControllerModel::getDataForRequestEnd() {
    // Does both steps on the calling thread. The copies are needed because, after a showing, the
    // shown list holds the same section records.
    arraySortDatasCache = sectionCopies(arraySortDatasCache);
    mixAds(arraySortDatasCache, arrayAdTodayCache, arrayAdSortCache);
}

void ZUVRecommendControllerModel::reloadDataPreview() {
    // Only pointers are copied, so both generations share their records afterwards. A later step
    // must therefore replace a section by a copy before changing it.
    arrayRollDatas = arrayRollDatasCache;
    arrayThemeDatas = arrayThemeDatasCache;
    arraySortDatas = arraySortDatasCache;
    arrayAdToday = arrayAdTodayCache;
    arrayAdSort = arrayAdSortCache;
    arraySortMore = arraySortMoreCache;
}

void ZUVRecommendControllerModel::getSuccessForPageVideoUrls(const std::shared_ptr<ZUVResult>& result) {
    // Returning here also skips the time stamp at the end, so a failed refresh does not count as a
    // fresh one.
    if (!result || !result->success || !result->data.isList()) return;
    const Value::List& videos = result->data.list();
    for (const auto& item : arrayRollDatas) {
        // The same conditions as in arrayVidsScrollPageVideoUrls, so only items whose ids were
        // sent are looked up.
        if (!item || item->type != ZUVRollTypeVideo || item->vid <= 0) continue;
        for (const Value& entry : videos) {
            auto video = entry.objectAs<ZUVViedoInfo>();
            // Matched by id, so the order of the reply does not matter. An entry without an
            // address is passed over, and an item without a match keeps the address it has.
            if (video && video->vid == item->vid && !video->mp4Url.empty()) {
                // When the loading carousel holds the same record, the new address is in place
                // there too and survives the next reloadDataPreview.
                item->mp4Url = video->mp4Url;
                break;
            }
        }
    }
    configTimeRefreshUrls();
}

std::vector<int64_t> ZUVRecommendControllerModel::arrayVidsTodayRecommend() const {
    return todaysPicksIds(arraySortDatas);
}

std::vector<int64_t> ZUVRecommendControllerModel::arrayVidsTodayRecommendCache() const {
    return todaysPicksIds(arraySortDatasCache);
}

std::vector<int64_t> ZUVRecommendControllerModel::arrayVidsWithTodayRecommend(const ZUVHomeSort& section) const {
    std::vector<int64_t> ids = arrayVidsTodayRecommend();
    // The search covers the growing list, so repeats within the section are dropped too: picks 3,
    // 17 and section videos 17, 42, 42 give 3, 17, 42.
    for (int64_t vid : idsOf(section.vinfoList))
        if (std::find(ids.begin(), ids.end(), vid) == ids.end()) ids.push_back(vid);
    return ids;
}

std::vector<int64_t> ZUVRecommendControllerModel::arrayVidsScrollPageVideoUrls() const {
    std::vector<int64_t> ids;
    for (const auto& item : arrayRollDatas)
        if (item && item->type == ZUVRollTypeVideo && item->vid > 0) ids.push_back(item->vid);
    return ids;
}

std::string ZUVRecommendControllerModel::vidsParameter(const std::vector<int64_t>& vids) {
    std::string text = "[";
    // The comma goes before each id except the first, so an empty list gives "[]".
    for (size_t i = 0; i < vids.size(); ++i) text += (i ? "," : "") + std::to_string(vids[i]);
    return text + "]";
}

void ZUVRecommendControllerModel::configTimeRefresh() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setDate(ZUVLoginToken::getServeTime(), kRecommendRefreshKey);
    defaults->synchronize();
}

void ZUVRecommendControllerModel::configTimeRefreshUrls() {
    ZUVDataManager::sharedDataManager()->dateRecomendPageUrls =
        NSDate::dateWithTimeIntervalSince1970(ZUVLoginToken::getServeTime());
}
