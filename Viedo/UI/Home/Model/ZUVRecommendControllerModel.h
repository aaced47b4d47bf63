#pragma once
// The recommend page's data: six lists kept twice. The shown generation is
// what the page's collection draws; the loading generation (the lists ending
// in Cache) is what the replies of one load fill. When a load ends, the
// loading generation is copied over the shown one at once, so the page
// never shows half a load. A loading list keeps its last successful reply
// across loads, so a failed request shows that older content again.
//
// The shown lists are written only on the main thread and only by
// reloadDataPreview and the carousel address refresh. Nothing of a load
// changes a record the shown generation holds: a section the load fills or
// mixes ads into is a copy (ZUVHomeSort::copy), so the screen never draws a
// section whose videos and ad slots disagree, and the ad mixing can run on a
// global queue on snapshots while the main thread draws.
//
// loadHomePage runs the whole load: "GetHomePage", then the four follow-up
// requests at once, the ad mixing, and the showing. Each load has a number;
// a reply of a load that a newer one has overtaken is ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Network/ZUVResult.h"
#include "NSObject.h"

class ZUVAdInfo;
class ZUVHomePageModel;
class ZUVHomeSort;
class ZUVHomeTopicModel;
class ZUVRollModel;

class ZUVRecommendControllerModel : public NSObject {
public:
    using RollList = std::vector<std::shared_ptr<ZUVRollModel>>;
    using TopicList = std::vector<std::shared_ptr<ZUVHomeTopicModel>>;
    using SortList = std::vector<std::shared_ptr<ZUVHomeSort>>;
    using AdList = std::vector<std::shared_ptr<ZUVAdInfo>>;

    static std::shared_ptr<ZUVRecommendControllerModel> create() {
        return createObject<ZUVRecommendControllerModel>();
    }

    // --- The load, as the page drives it.
    struct LoadHandlers {
        // "GetHomePage" answered (whether the exchange completed, the
        // result, and the home page record when the reply succeeded with
        // one). The model has already taken the record in.
        std::function<void(bool exchanged, const std::shared_ptr<ZUVResult>& result,
                           const std::shared_ptr<ZUVHomePageModel>& page)>
            homePageAnswered;
        // The loading generation is now shown. `cachedCount`: what the
        // carousel, topic, section and more-categories caches held together
        // just before; `fullLoad`: the follow-ups ran (no for a failed or
        // unusable "GetHomePage").
        std::function<void(std::size_t cachedCount, bool fullLoad)> shown;
    };
    // Starts a load; a load still running is overtaken and its replies are
    // ignored from now on.
    void loadHomePage(LoadHandlers handlers);
    // The number of the newest load (0 before the first).
    uint64_t loadGeneration() const { return loadGeneration_; }

    // Renews the shown carousel videos' stream addresses: "GetRollVideoUrl"
    // with their ids; none is sent when the carousel holds no video. `done`
    // runs on the main queue when it is over, either way.
    void loadCarouselVideoUrls(std::function<void()> done);

    // --- The steps of a load, for the page that drives one itself.

    // Takes a home page reply into the loading carousel, topics (without a
    // leading rank-list topic) and today's picks; marks the categories whose
    // hot or new times differ from the stored ones; stamps both refresh
    // times.
    void getHomePageSuccessData(const ZUVHomePageModel& page);
    // Today's picks (when it leads the loading sections) followed by the
    // reply's categories; nothing changes unless the result's data is a list.
    void getHomeSortListSuccessData(const ZUVResult& result);
    // Mixes the loaded ads into (copies of) the loading sections.
    void getDataForRequestEnd();
    // The shown lists become copies of the loading lists, which stay.
    void reloadDataPreview();
    // Puts fresh stream addresses from a successful "GetRollVideoUrl"
    // result (or none) into the shown carousel videos, then stamps the
    // address time.
    void getSuccessForPageVideoUrls(const std::shared_ptr<ZUVResult>& result);

    // The mixing in two steps, so that only the second need run off the main
    // thread. First, new section records (the same videos), made where the
    // sections are written; then, on sections nobody else holds: every
    // footer cleared; today's picks (when first) given one slot per video,
    // each area-1 ad with a target taking slot y + 2x (a later ad wins a
    // slot); then each footer with y in 1...sections going under section
    // y - 1 (the first footer wins a section). The mixing only reads the ads
    // and footers.
    static SortList sectionCopies(const SortList& sections);
    static void mixAds(const SortList& ownSections, const AdList& adsToday, const RollList& footers);

    // --- Video ids the follow-up requests send.
    std::vector<int64_t> arrayVidsTodayRecommend() const;
    std::vector<int64_t> arrayVidsTodayRecommendCache() const;
    // The shown today's picks' ids, then those of `section` not among them.
    std::vector<int64_t> arrayVidsWithTodayRecommend(const ZUVHomeSort& section) const;
    // The shown carousel videos with an id above 0, in carousel order.
    std::vector<int64_t> arrayVidsScrollPageVideoUrls() const;
    // The request text of an id list: "[3,17,42]".
    static std::string vidsParameter(const std::vector<int64_t>& vids);

    // --- Refresh stamps, in server time.
    static constexpr const char* kRecommendRefreshKey = "_date_recommendRefresh";
    // The user default of the last successful home page, written at once.
    void configTimeRefresh();
    // The data manager's time of the last fresh carousel addresses.
    void configTimeRefreshUrls();

    // --- The shown generation.
    RollList arrayRollDatas;   // the carousel
    TopicList arrayThemeDatas;  // the topic strip
    SortList arraySortDatas;   // today's picks (when present), then the categories
    AdList arrayAdToday;       // ads offered for today's picks
    RollList arrayAdSort;      // footers offered for the sections
    SortList arraySortMore;    // further categories

    // --- The loading generation.
    RollList arrayRollDatasCache;
    TopicList arrayThemeDatasCache;
    SortList arraySortDatasCache;
    AdList arrayAdTodayCache;
    RollList arrayAdSortCache;
    SortList arraySortMoreCache;

private:
    void sendFollowUps(uint64_t generation, const LoadHandlers& handlers);
    void sendFollowUp(const std::string& key, const Json& parameters, uint64_t generation, const LoadHandlers& handlers,
                      std::function<void(ZUVRecommendControllerModel& self, const ZUVResult& result)> apply);
    void followUpAnswered(uint64_t generation, const LoadHandlers& handlers);
    void showLoaded(const LoadHandlers& handlers, bool fullLoad);
    std::weak_ptr<ZUVRecommendControllerModel> weakSelf();

    uint64_t loadGeneration_ = 0;
    int requestNumber_ = 0;  // follow-ups of the current load answered
};
