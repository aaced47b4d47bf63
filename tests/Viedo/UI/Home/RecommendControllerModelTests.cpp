// The recommend page's model: the loading and shown generations, the hot
// and new marks, the ad mixing, video-id lists, carousel addresses, and the
// whole "GetHomePage" load against stubbed replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/DB/ZUVDbVtidHotNew.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "HomeFixtures.h"
#include "NSUserDefaults.h"
#include "Reachability.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

using Model = ZUVRecommendControllerModel;
using Ids = std::vector<int64_t>;

const char* const kCycleKeys[] = {"GetHomePage", "GetHomeVideoTypes", "GetAdInfoInTodayRecommend",
                                  "GetRollListAfterTypes", "GetMoreVideoTypeList"};

class RecommendControllerModelTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        // Cache-flagged keys go to the (stubbed) server, not to stored replies.
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        model = Model::create();
    }

    static std::shared_ptr<ZUVHomePageModel> homePage() {
        return transformed("changeHomePageData", homeFixture("GetHomePage")["data"])->data.objectAs<ZUVHomePageModel>();
    }

    // The result of a fixture's reply through the transform its key names.
    static std::shared_ptr<ZUVResult> fixtureResult(const std::string& key, const std::string& transform) {
        return transformed(transform, homeFixture(key)["data"]);
    }

    // Every key of a load answers its fixture.
    void stubCycleFixtures() {
        for (const char* key : kCycleKeys) stubKey(key, homeFixture(key));
    }

    int64_t stubKey(const std::string& key, const Json& reply, double delay = 0) {
        StubbedReply stubbed = StubbedReply::json(reply);
        stubbed.delay = delay;
        return stubs->stub(RequestStubs::pathIs("/qvapi/" + key), stubbed);
    }

    // What one load reported.
    struct LoadRecord {
        int answered = 0;
        bool hadPage = false;
        std::vector<std::pair<size_t, bool>> shown;  // (cached count, full load)
    };
    void load(LoadRecord& record) {
        model->loadHomePage({[&record](bool, const std::shared_ptr<ZUVResult>&,
                                       const std::shared_ptr<ZUVHomePageModel>& page) {
                                 ++record.answered;
                                 record.hadPage = page != nullptr;
                             },
                             [&record](size_t count, bool fullLoad) { record.shown.emplace_back(count, fullLoad); }});
    }

    // A parameter of the last request to `key`.
    std::string lastParameter(const std::string& key, const std::string& name) {
        QueryPairs query;
        for (const URLRequest& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) query = queryPairs(request.url.query());
        return queryValue(query, name);
    }

    static Ids vids(const std::vector<std::shared_ptr<ZUVViedoInfo>>& videos) {
        Ids ids;
        for (const auto& video : videos) ids.push_back(video->vid);
        return ids;
    }
    static Ids sectionIds(const Model::SortList& sections) {
        Ids ids;
        for (const auto& section : sections) ids.push_back(section->isTodayFeatured ? -1 : section->vtid);
        return ids;
    }
    // The ad id of each today's picks slot, 0 for a video's own card.
    static std::vector<uint64_t> slots(const ZUVHomeSort& today) {
        std::vector<uint64_t> ids;
        for (const auto& ad : today.adInfos) ids.push_back(ad ? ad->adid : 0);
        return ids;
    }
    // Per section, its footer as "ad<adid>", "video<vid>", "topic<tid>" or "".
    static std::vector<std::string> footers(const Model::SortList& sections) {
        std::vector<std::string> named;
        for (const auto& section : sections) {
            const auto& footer = section->adRollInfo;
            if (!footer) named.push_back("");
            else if (footer->type == ZUVRollTypeAdWebPage) named.push_back("ad" + std::to_string(footer->adid));
            else if (footer->type == ZUVRollTypeVideo) named.push_back("video" + std::to_string(footer->vid));
            else named.push_back("topic" + std::to_string(footer->tid));
        }
        return named;
    }

    std::shared_ptr<Model> model;
};

TEST_F(RecommendControllerModelTest, AHomePageReplyFillsTheLoadingListsAndMarksCategories) {
    // What the user saw when last opening categories 11 and 14.
    ZUVDbVtidHotNew::insertVtid(11, 1465900000, 1465940000);
    ZUVDbVtidHotNew::insertVtid(14, 1465700000, 1465710000);
    auto page = homePage();
    ASSERT_TRUE(page);
    model->getHomePageSuccessData(*page);

    EXPECT_EQ(model->arrayRollDatasCache, page->RollList);
    // Only a leading rank-list topic is left out.
    ASSERT_EQ(model->arrayThemeDatasCache.size(), 2u);
    EXPECT_EQ(model->arrayThemeDatasCache[0]->tid, 501);
    EXPECT_EQ(model->arrayThemeDatasCache[1]->tid, 502);
    ASSERT_EQ(model->arraySortDatasCache.size(), 1u);
    EXPECT_TRUE(model->arraySortDatasCache[0]->isTodayFeatured);
    EXPECT_EQ(vids(model->arraySortDatasCache[0]->vinfoList), (Ids{3101, 3102, 3103}));
    EXPECT_EQ(model->arrayVidsTodayRecommendCache(), (Ids{3101, 3102, 3103}));
    // Nothing is shown yet.
    EXPECT_TRUE(model->arrayRollDatas.empty() && model->arraySortDatas.empty());
    EXPECT_TRUE(model->arrayVidsTodayRecommend().empty());

    // 11: same hot time, other new time; 12: nothing stored, a hot time
    // only; 13: no marks; 14: both times as stored.
    struct Marks {
        bool hot, isNew;
        bool operator==(const Marks&) const = default;
    };
    std::vector<Marks> marks;
    for (const auto& category : page->videoTypesAll) marks.push_back({category->hotFlag, category->newFlag});
    EXPECT_EQ(marks, (std::vector<Marks>{{false, true}, {true, false}, {false, false}, {false, false}}));

    // Both refresh stamps are the server's present time.
    const double now = ZUVLoginToken::getServeTime();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->dateForKey(Model::kRecommendRefreshKey), now);
    EXPECT_EQ(ZUVDataManager::sharedDataManager()->dateRecomendPageUrls,
              NSDate::dateWithTimeIntervalSince1970(now));
}

TEST_F(RecommendControllerModelTest, AdsTakeTheirSlotsAndFootersTheirSectionsOnCopiesOfTheSections) {
    model->getHomePageSuccessData(*homePage());
    model->getHomeSortListSuccessData(*fixtureResult("GetHomeVideoTypes", "changeHomeSortListUidData"));
    EXPECT_EQ(sectionIds(model->arraySortDatasCache), (Ids{-1, 11, 12, 14}));
    // Data of another kind changes nothing.
    model->getHomeSortListSuccessData(*transformed("changeHomeSortListUidData", Json::object()));
    EXPECT_EQ(sectionIds(model->arraySortDatasCache), (Ids{-1, 11, 12, 14}));

    const auto ads = fixtureResult("GetAdInfoInTodayRecommend", "changeAdInfoListFromData");
    for (const Value& ad : ads->data.list()) model->arrayAdTodayCache.push_back(ad.objectAs<ZUVAdInfo>());
    const auto footerList = fixtureResult("GetRollListAfterTypes", "changeDataHomePageForAdinfoRollListInTypes");
    for (const Value& footer : footerList->data.list()) model->arrayAdSortCache.push_back(footer.objectAs<ZUVRollModel>());
    const auto before = model->arraySortDatasCache;
    model->getDataForRequestEnd();

    // Three videos: x 1 y 0 takes slot 2, x 1 y 1 (slot 3) is outside, the
    // later of two ads for slot 0 wins; other areas, empty targets and
    // coordinates too large to add up are ignored.
    const auto& sections = model->arraySortDatasCache;
    EXPECT_EQ(slots(*sections[0]), (std::vector<uint64_t>{86, 0, 81}));
    // The first of two footers for section 2 stands; 0 and 99 place none.
    EXPECT_EQ(footers(sections), (std::vector<std::string>{"", "ad91", "", "video3301"}));
    // The sections are new records; the ones that were there are unchanged.
    for (size_t i = 0; i < sections.size(); ++i) {
        EXPECT_NE(sections[i], before[i]);
        EXPECT_EQ(sections[i]->vinfoList, before[i]->vinfoList);
        EXPECT_FALSE(before[i]->adRollInfo);
    }
    EXPECT_TRUE(before[0]->adInfos.empty());
}

TEST_F(RecommendControllerModelTest, ShowingCopiesTheLoadingListsWhichStayForTheNextLoad) {
    model->getHomePageSuccessData(*homePage());
    model->getHomeSortListSuccessData(*fixtureResult("GetHomeVideoTypes", "changeHomeSortListUidData"));
    model->getDataForRequestEnd();
    model->reloadDataPreview();
    EXPECT_EQ(model->arraySortDatas, model->arraySortDatasCache);
    EXPECT_EQ(model->arrayRollDatas, model->arrayRollDatasCache);
    EXPECT_EQ(model->arrayVidsTodayRecommend(), (Ids{3101, 3102, 3103}));
    const auto shown = model->arraySortDatas;

    // The next load fills today's picks and mixes in a copy: what is shown
    // keeps its videos and slots until the next showing.
    auto next = homePage();
    next->TodayRecommend.resize(1);
    model->getHomePageSuccessData(*next);
    model->arrayAdTodayCache = {ZUVAdInfo::create()};
    model->getDataForRequestEnd();
    EXPECT_EQ(model->arraySortDatas, shown);
    EXPECT_EQ(vids(shown[0]->vinfoList), (Ids{3101, 3102, 3103}));
    EXPECT_EQ(shown[0]->adInfos.size(), 3u);
    EXPECT_EQ(vids(model->arraySortDatasCache[0]->vinfoList), (Ids{3101}));
    EXPECT_EQ(model->arraySortDatasCache[0]->adInfos.size(), 1u);
    // The categories of the last sections reply stay behind today's picks.
    EXPECT_EQ(sectionIds(model->arraySortDatasCache), (Ids{-1, 11, 12, 14}));
}

TEST_F(RecommendControllerModelTest, VideoIdListsAndCarouselAddresses) {
    model->getHomePageSuccessData(*homePage());
    model->reloadDataPreview();
    // The carousel's videos with an id, in order.
    EXPECT_EQ(model->arrayVidsScrollPageVideoUrls(), (Ids{3001, 3002}));
    auto section = ZUVHomeSort::create();
    for (int64_t vid : {3102, 3201, 3101, 3202, 3201}) {
        auto video = ZUVViedoInfo::create();
        video->vid = vid;
        section->vinfoList.push_back(video);
    }
    EXPECT_EQ(model->arrayVidsWithTodayRecommend(*section), (Ids{3101, 3102, 3103, 3201, 3202}));
    EXPECT_EQ(Model::vidsParameter({3, 17, 42}), "[3,17,42]");
    EXPECT_EQ(Model::vidsParameter({}), "[]");

    // A failed or missing result changes nothing, not even the stamp.
    auto urlsResult = fixtureResult("GetRollVideoUrl", "changeRollVideoUrlBatchData");
    ZUVDataManager::sharedDataManager()->dateRecomendPageUrls.reset();
    urlsResult->success = false;
    model->getSuccessForPageVideoUrls(urlsResult);
    model->getSuccessForPageVideoUrls(nullptr);
    EXPECT_FALSE(ZUVDataManager::sharedDataManager()->dateRecomendPageUrls);
    EXPECT_EQ(model->arrayRollDatas[0]->mp4Url, "http://v.test/3001-old.mp4");

    // Each video takes the first non-empty address of its id; the item
    // without an id keeps its own.
    urlsResult->success = true;
    model->getSuccessForPageVideoUrls(urlsResult);
    std::vector<std::string> addresses;
    for (const auto& item : model->arrayRollDatas)
        if (item->type == ZUVRollTypeVideo) addresses.push_back(item->mp4Url);
    EXPECT_EQ(addresses, (std::vector<std::string>{"http://v.test/3001-new.mp4", "http://v.test/3002-new.mp4",
                                                   "http://v.test/none.mp4"}));
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->dateRecomendPageUrls);
}

TEST_F(RecommendControllerModelTest, AFullLoadShowsEverythingWithTheAdsInPlace) {
    stubCycleFixtures();
    LoadRecord record;
    load(record);
    runUntilIdle();

    EXPECT_EQ(record.answered, 1);
    EXPECT_TRUE(record.hadPage);
    // 6 carousel items, 2 topics, 4 sections and 2 further categories.
    EXPECT_EQ(record.shown, (std::vector<std::pair<size_t, bool>>{{14, true}}));
    // The sections leave out the videos of today's picks.
    EXPECT_EQ(lastParameter("GetHomeVideoTypes", "vids"), "[3101,3102,3103]");

    EXPECT_EQ(model->arrayRollDatas.size(), 6u);
    EXPECT_EQ(model->arrayThemeDatas.size(), 2u);
    ASSERT_EQ(sectionIds(model->arraySortDatas), (Ids{-1, 11, 12, 14}));
    EXPECT_EQ(slots(*model->arraySortDatas[0]), (std::vector<uint64_t>{86, 0, 81}));
    EXPECT_EQ(footers(model->arraySortDatas), (std::vector<std::string>{"", "ad91", "", "video3301"}));
    EXPECT_EQ(model->arrayAdToday.size(), 7u);
    EXPECT_EQ(model->arrayAdSort.size(), 5u);
    EXPECT_EQ(model->arraySortMore.size(), 2u);

    // The carousel's addresses renewed in place.
    bool done = false;
    stubKey("GetRollVideoUrl", homeFixture("GetRollVideoUrl"));
    model->loadCarouselVideoUrls([&done] { done = true; });
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(lastParameter("GetRollVideoUrl", "vids"), "[3001,3002]");
    EXPECT_EQ(model->arrayRollDatas[0]->mp4Url, "http://v.test/3001-new.mp4");
}

TEST_F(RecommendControllerModelTest, FailedRepliesKeepTheLastLoadsListsAndAFailedHomePageShowsTheCaches) {
    stubCycleFixtures();
    LoadRecord first;
    load(first);
    runUntilIdle();
    ASSERT_EQ(first.shown.size(), 1u);

    // Every follow-up fails this time: today's picks is new, the rest is the
    // last load's.
    Json page = homeFixture("GetHomePage");
    page["data"]["TodayRecommend"] = Json::parse(R"([{"vid": 3105}])");
    stubKey("GetHomePage", page);
    for (const char* key : {"GetHomeVideoTypes", "GetAdInfoInTodayRecommend", "GetRollListAfterTypes",
                            "GetMoreVideoTypeList"})
        stubKey(key, {{"errcode", -1}, {"errmsg", "busy"}});
    LoadRecord second;
    load(second);
    runUntilIdle();
    ASSERT_EQ(second.shown.size(), 1u);
    EXPECT_TRUE(second.shown[0].second);
    EXPECT_EQ(lastParameter("GetHomeVideoTypes", "vids"), "[3105]");
    EXPECT_EQ(sectionIds(model->arraySortDatas), (Ids{-1, 11, 12, 14}));
    EXPECT_EQ(vids(model->arraySortDatas[0]->vinfoList), (Ids{3105}));
    // The old ads no longer fit today's picks: slot 0 only.
    EXPECT_EQ(slots(*model->arraySortDatas[0]), (std::vector<uint64_t>{86}));
    EXPECT_EQ(model->arraySortMore.size(), 2u);

    // "GetHomePage" fails: the loading lists are shown at once, no follow-up
    // is sent.
    const size_t requestsBefore = stubs->requests().size();
    stubKey("GetHomePage", {{"errcode", -3}, {"errmsg", "down"}});
    LoadRecord third;
    load(third);
    runUntilIdle();
    EXPECT_EQ(third.answered, 1);
    EXPECT_FALSE(third.hadPage);
    EXPECT_EQ(third.shown, (std::vector<std::pair<size_t, bool>>{{14, false}}));
    EXPECT_EQ(stubs->requests().size(), requestsBefore + 1);
    EXPECT_EQ(vids(model->arraySortDatas[0]->vinfoList), (Ids{3105}));
}

TEST_F(RecommendControllerModelTest, RepliesOfAnOvertakenLoadAreIgnored) {
    stubCycleFixtures();
    // The first load's home page and its sections come late.
    Json latePage = homeFixture("GetHomePage");
    latePage["data"]["TodayRecommend"] = Json::parse(R"([{"vid": 3901}])");
    const int64_t slowPage = stubKey("GetHomePage", latePage, 8);
    LoadRecord overtaken;
    load(overtaken);
    advance(1);
    stubs->remove(slowPage);
    LoadRecord current;
    load(current);
    advance(10);
    runUntilIdle();
    EXPECT_EQ(overtaken.answered, 0);
    EXPECT_TRUE(overtaken.shown.empty());
    EXPECT_EQ(current.shown.size(), 1u);
    EXPECT_EQ(vids(model->arraySortDatas[0]->vinfoList), (Ids{3101, 3102, 3103}));

    // A follow-up of an overtaken load neither fills its list nor counts for
    // the newer load.
    Json lateSections = homeFixture("GetHomeVideoTypes");
    lateSections["data"] = Json::parse(R"([{"vtid": 99, "name": "迟到"}])");
    const int64_t slowSections = stubKey("GetHomeVideoTypes", lateSections, 8);
    LoadRecord third;
    load(third);
    advance(1);
    stubs->remove(slowSections);
    LoadRecord fourth;
    load(fourth);
    advance(10);
    runUntilIdle();
    EXPECT_EQ(third.answered, 1);
    EXPECT_TRUE(third.shown.empty());
    EXPECT_EQ(fourth.shown.size(), 1u);
    EXPECT_EQ(sectionIds(model->arraySortDatas), (Ids{-1, 11, 12, 14}));
    EXPECT_EQ(model->loadGeneration(), 4u);
}

TEST_F(RecommendControllerModelTest, ACarouselWithoutVideosSendsNothing) {
    auto page = homePage();
    page->RollList.erase(std::remove_if(page->RollList.begin(), page->RollList.end(),
                                        [](const auto& item) { return item->type == ZUVRollTypeVideo; }),
                         page->RollList.end());
    model->getHomePageSuccessData(*page);
    model->reloadDataPreview();
    ZUVDataManager::sharedDataManager()->dateRecomendPageUrls.reset();
    bool done = false;
    model->loadCarouselVideoUrls([&done] { done = true; });
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(stubs->requests().empty());
    EXPECT_FALSE(ZUVDataManager::sharedDataManager()->dateRecomendPageUrls);
}

}  // namespace
