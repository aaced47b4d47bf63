// A category page of the home tab against a real server on 127.0.0.1:
// random batches with the grid's ads, further batches that add only unseen
// videos, "firstTime", the one retry, the daily reload, the placeholders
// and what the play screen's block and delete remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "LoopbackPageTest.h"
#include "LoopbackServer.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "UI/Home/ZUVViedoTypeController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIWindow.h"
#include "ui/Finger.h"

namespace {

constexpr const char* kListPath = "/qvapi/GetRandomVideoListOfType";

class CategoryPageTest : public LoopbackPageTest {
protected:
    void releasePages() override {
        navigation = nullptr;
        page = nullptr;
    }

    static Json video(int64_t vid) {
        return {{"vid", vid},      {"uid", 20000 + vid % 10}, {"userNick", "up" + std::to_string(vid % 10)},
                {"width", 720},    {"height", 900 + 100 * (vid % 4)}, {"desc", "视频 " + std::to_string(vid)},
                {"playCount", 12}};
    }
    static Json ad(int64_t adid, int64_t anchor, int64_t area = ZUVAdAreaCategoryGrid) {
        return {{"adid", adid}, {"area", area}, {"y", anchor}, {"title", "推广"}, {"nick", "广告主"}};
    }
    static std::string batch(const std::vector<int64_t>& vids, const Json& ads = Json::array()) {
        Json data = Json::array();
        for (int64_t vid : vids) data.push_back(video(vid));
        return Json{{"errcode", 0}, {"data", data}, {"adInfo", ads}}.dump();
    }
    // The standing answer of the list key.
    void answer(const std::vector<int64_t>& vids, const Json& ads = Json::array()) {
        server.replyJson("GET", kListPath, batch(vids, ads));
    }
    // One answer before the standing one.
    void answerOnce(int status, const std::string& body) {
        LoopbackServer::Reply reply;
        reply.status = status;
        reply.headers.set("Content-Type", "application/json");
        reply.body = body;
        server.replyOnce("GET", kListPath, reply);
    }

    // A page in a navigation stack, shown and told it is the current page.
    void openPage(int64_t vtid = 7, const std::string& name = "游戏") {
        page = ZUVViedoTypeController::create();
        auto sort = ZUVHomeSort::create();
        sort->vtid = vtid;
        sort->name = name;
        page->itemSort = sort;
        navigation = UINavigationController::createWithRootViewController(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        page->loadInfoIsFirstTime();
        settle();
    }
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
    }
    void loadMore() {
        footer()->beginRefreshing();
        settle();
    }

    std::shared_ptr<RefreshFooter> footer() { return UIScrollView_Refresh::footer(*page->collectView()); }
    std::shared_ptr<RefreshHeader> header() { return UIScrollView_Refresh::header(*page->collectView()); }

    // The entries as "v<vid>" and "a<adid>".
    std::string shown() const {
        std::string text;
        for (const Value& entry : page->arrayViedos()) {
            if (!text.empty()) text += " ";
            if (auto video = entry.objectAs<ZUVViedoInfo>()) text += "v" + std::to_string(video->vid);
            else if (auto item = entry.objectAs<ZUVAdInfo>()) text += "a" + std::to_string(item->adid);
            else text += "?";
        }
        return text;
    }

    std::vector<QueryPairs> listQueries() const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == kListPath) queries.push_back(queryPairs(request.query));
        return queries;
    }
    // The "firstTime" of every list request so far, in order.
    std::string firstTimes() const {
        std::string text;
        for (const auto& query : listQueries()) text += (text.empty() ? "" : ",") + queryValue(query, "firstTime");
        return text;
    }
    // "value position route dimension" of each analytics record of `event`.
    std::vector<std::string> eventRecords(const std::string& event, const std::string& dimension = "") {
        runUntilIdle();
        std::vector<std::string> found;
        for (const auto& request : server.requests()) {
            if (!request.path.ends_with("/Statistics")) continue;
            auto query = queryPairs(request.query);
            if (queryValue(query, "e") != event) continue;
            std::string record = queryValue(query, "v") + " " + queryValue(query, "pos") + " " +
                                 queryValue(query, "route");
            if (!dimension.empty())
                record += " " + Json::parse(queryValue(query, "custom_dim")).value(dimension, "");
            found.push_back(record);
        }
        return found;
    }

    bool onGrid(const UIViewPtr& view) const { return view && view->superview() == page->collectView(); }

    void blockOpenedVideo(const NSObjectPtr& object) {
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUVViedoTypeController::kAddToBlackListNotification,
                                                                    object);
        settle();
    }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVViedoTypeController> page;
};

TEST_F(CategoryPageTest, FurtherBatchesAddOnlyUnseenVideosUntilNothingIsNew) {
    answer({3001, 3002, 3003, 3004}, Json::array({ad(9001, 0), ad(9002, 3002)}));
    openPage();
    EXPECT_EQ(page->title(), "游戏");
    EXPECT_EQ(page->collectView()->frame(),
              CGRectMake(0, 0, page->view()->bounds().size.width, page->view()->bounds().size.height - 49))
        << "clear of the tab bar";
    EXPECT_EQ(shown(), "a9001 v3001 v3002 a9002 v3003 v3004");
    EXPECT_TRUE(page->hasLoadInfo());
    ASSERT_TRUE(footer()) << "a first page with entries brings the footer";
    EXPECT_EQ(page->collectView()->numberOfItemsInSection(0), 6);
    EXPECT_EQ(header()->state(), RefreshStateIdle);

    // Seen videos are dropped; an ad goes only after a video that stays.
    answer({3002, 3005, 3001, 3006}, Json::array({ad(9003, 3005), ad(9004, 3001)}));
    loadMore();
    EXPECT_EQ(shown(), "a9001 v3001 v3002 a9002 v3003 v3004 v3005 a9003 v3006");
    EXPECT_EQ(footer()->state(), RefreshStateIdle);

    // Nothing new but a top ad: the ad is added.
    answer({3003}, Json::array({ad(9005, 0)}));
    loadMore();
    EXPECT_EQ(shown(), "a9001 v3001 v3002 a9002 v3003 v3004 v3005 a9003 v3006 a9005");
    EXPECT_EQ(footer()->state(), RefreshStateIdle);

    // Nothing new at all: the footer says so.
    answer({3004, 3006});
    loadMore();
    EXPECT_EQ(page->arrayViedos().size(), 10u);
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);

    // A fresh first page replaces everything and makes the footer ready again.
    answer({3007, 3001});
    page->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(shown(), "v3007 v3001");
    EXPECT_EQ(footer()->state(), RefreshStateIdle);
    EXPECT_EQ(page->collectView()->numberOfItemsInSection(0), 2);

    // Every request is the same random batch of 20, without an offset.
    auto queries = listQueries();
    ASSERT_EQ(queries.size(), 5u);
    for (const auto& query : queries) {
        EXPECT_EQ(queryValue(query, "vtid"), "7");
        EXPECT_EQ(queryValue(query, "cnt"), "20");
        EXPECT_FALSE(hasKey(query, "from"));
    }
    EXPECT_EQ(firstTimes(), "1,0,0,0,0");
}

TEST_F(CategoryPageTest, FirstTimeIsOneUntilTheCategoryLoadedWithEntriesTodayInThisRun) {
    // A category whose first page was empty still asks with 1.
    answer({});
    openPage(8, "空");
    page->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(firstTimes(), "1,1");

    answer({3001});
    page->changeToolBarAgainSelect();
    settle();
    page->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(firstTimes(), "1,1,1,0");

    // A new run forgets the categories it loaded, even on the same day.
    ZUVDataManager::sharedDataManager()->infoFirstTimes = Json::array();
    openPage(8, "空");
    EXPECT_EQ(firstTimes(), "1,1,1,0,1");
}

TEST_F(CategoryPageTest, ShowingThePageAgainReloadsOnlyOnALaterDay) {
    setWallDate(kDefaultStartDate);  // noon in the device's zone
    answer({3001, 3002});
    openPage();
    ASSERT_EQ(listQueries().size(), 1u);

    page->loadInfoIsFirstTime();
    settle();
    advance(11 * 3600);  // 23:00
    page->loadInfoIsFirstTime();
    settle();
    EXPECT_EQ(listQueries().size(), 1u) << "same day: the list stays";

    answer({3005});
    advance(2 * 3600);  // 01:00 the next day
    EXPECT_EQ(listQueries().size(), 1u) << "nothing reloads by itself";
    page->loadInfoIsFirstTime();
    settle();
    EXPECT_EQ(shown(), "v3005");
    EXPECT_EQ(firstTimes(), "1,1") << "yesterday's load does not count";
    page->loadInfoIsFirstTime();
    settle();
    EXPECT_EQ(listQueries().size(), 2u);
}

TEST_F(CategoryPageTest, AFailedFirstAttemptIsAskedOnceMoreAtOnceAsAFirstPage) {
    struct Failure {
        const char* what;
        int status;
        const char* body;
    };
    const Failure failures[] = {
        {"server error status", 500, "{}"},
        {"server's error code", 200, R"({"errcode":-3,"data":[]})"},
        {"data is no list", 200, R"({"errcode":0,"data":{"vid":3001}})"},
    };
    int64_t vtid = 20;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        const auto before = listQueries().size();
        answer({3001, 3002});
        answerOnce(failure.status, failure.body);
        openPage(++vtid);
        EXPECT_EQ(listQueries().size(), before + 2);
        EXPECT_EQ(shown(), "v3001 v3002");
        EXPECT_FALSE(onGrid(page->loadFailedView()));
        EXPECT_FALSE(onGrid(page->loadNothingView()));
    }

    // A failed load-more comes back as a whole new first page.
    answerOnce(500, "{}");
    answer({3008, 3009});
    loadMore();
    EXPECT_EQ(shown(), "v3008 v3009");
    EXPECT_EQ(footer()->state(), RefreshStateIdle) << "the footer stops loading";
    EXPECT_EQ(firstTimes().substr(firstTimes().size() - 3), "0,0") << "the run has this category already";
}

TEST_F(CategoryPageTest, PlaceholdersShowOnlyOnAnEmptyGrid) {
    // Both attempts fail on a new page: the failed view, after two requests.
    const std::string refused = R"({"errcode":-3,"data":[]})";
    answerOnce(500, "{}");
    answerOnce(200, refused);
    answer({});
    openPage();
    EXPECT_EQ(firstTimes(), "1,1");
    EXPECT_TRUE(page->hasLoadInfo());
    ASSERT_TRUE(onGrid(page->loadFailedView()));
    EXPECT_FALSE(onGrid(page->loadNothingView()));
    EXPECT_EQ(page->loadFailedView()->frame(), CGRectMake(0, 0, 375, 563));
    auto border = page->loadFailedView()->buttonAgain->layer()->borderColor();
    ASSERT_TRUE(border);
    for (double component : UIColor_Extend::rgb(*border)) EXPECT_NEAR(component, component <= 1 ? 1 : 0xD9, 1e-3);
    EXPECT_EQ(header()->state(), RefreshStateIdle);
    EXPECT_FALSE(footer());

    // Its button pulls a fresh first page; an empty one shows the nothing view.
    Finger().tap(page->loadFailedView()->buttonAgain);
    settle();
    EXPECT_EQ(firstTimes(), "1,1,1");
    EXPECT_FALSE(onGrid(page->loadFailedView()));
    ASSERT_TRUE(onGrid(page->loadNothingView()));
    EXPECT_EQ(page->loadNothingView()->frame(), CGRectMake(0, 0, 375, 563));
    EXPECT_FALSE(footer()) << "no footer under an empty grid";

    answer({3001, 3002});
    page->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(shown(), "v3001 v3002");
    EXPECT_FALSE(onGrid(page->loadNothingView()));

    // A grid with entries keeps them when both attempts fail.
    answerOnce(200, refused);
    answerOnce(200, refused);
    page->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(listQueries().size(), 6u);
    EXPECT_EQ(shown(), "v3001 v3002");
    EXPECT_FALSE(onGrid(page->loadFailedView()));
    EXPECT_FALSE(onGrid(page->loadNothingView()));
    EXPECT_EQ(header()->state(), RefreshStateIdle);
}

TEST_F(CategoryPageTest, AdsComeFirstOrAfterTheirVideoAndAreReportedOnce) {
    answer({3001, 3002}, Json::array({ad(9001, 0), ad(9002, 0), ad(9003, 3001), ad(9004, 3001),
                                      ad(9005, 3002, ZUVAdAreaTopic)}));
    openPage();
    EXPECT_EQ(shown(), "a9002 a9001 v3001 a9003 v3002") << "top ads in reverse order; one ad per video; area 8 only";
    for (const Value& entry : page->arrayViedos()) {
        if (auto item = entry.objectAs<ZUVAdInfo>()) {
            EXPECT_EQ(item->advInCategory, "游戏");
        }
    }

    page->collectView()->reloadData();
    window->layoutIfNeeded();
    auto shownEvents = eventRecords("e3023");
    std::sort(shownEvents.begin(), shownEvents.end());
    EXPECT_EQ(shownEvents, (std::vector<std::string>{"9001 8 <missing>", "9002 8 <missing>", "9003 8 <missing>"}))
        << "once per ad record, however often its cell comes back";
}

TEST_F(CategoryPageTest, ATappedVideoOpensThePlayScreenWithItsRowRoute) {
    answer({3001, 3002, 3003, 3004});
    openPage();
    auto cell = page->collectView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0));
    ASSERT_TRUE(cell);
    Finger().tap(cell);
    settle();
    auto play = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo(), page->arrayViedos()[2].objectAs<ZUVViedoInfo>());
    EXPECT_EQ(play->route, "A12#7:503");
    EXPECT_EQ(page->selectedIndexPath(), NSIndexPath::indexPathForItem(2, 0));
    EXPECT_EQ(eventRecords("e3001", "s0002"), (std::vector<std::string>{"<missing> A12#7:503 A12#7:503 A10"}));

    // The play screen knows this page as its source and removes a deleted
    // video here.
    EXPECT_EQ(play->source(), page);
    ASSERT_TRUE(play->DeleteVideoCompletion);
    play->DeleteVideoCompletion(3003);
    settle();
    EXPECT_EQ(page->arrayViedos().size(), 3u);
}

// What a block or a delete on the play screen removes: the remembered entry
// while it still is the opened video, else that video where it now stands,
// else nothing.
TEST_F(CategoryPageTest, TheOpenedVideoIsRemovedWhereverItStandsAfterARefresh) {
    struct Case {
        const char* what;
        std::vector<int64_t> refreshed;  // empty: no refresh
        bool block;  // else the delete callback
        const char* left;
    };
    const Case cases[] = {
        {"block, grid unchanged", {}, true, "v3001 v3002 v3004"},
        {"block, video moved up", {3003, 3005, 3006}, true, "v3005 v3006"},
        {"block, video gone", {3005, 3006, 3007}, true, "v3005 v3006 v3007"},
        {"block, same video twice", {3003, 3005, 3003}, true, "v3003 v3005"},
        {"delete, grid unchanged", {}, false, "v3001 v3002 v3004"},
        {"delete, video moved down", {3005, 3006, 3007, 3003}, false, "v3005 v3006 v3007"},
        {"delete, video gone", {3005, 3006, 3007}, false, "v3005 v3006 v3007"},
    };
    int64_t vtid = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer({3001, 3002, 3003, 3004});
        openPage(++vtid);
        Finger().tap(page->collectView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController()));
        navigation->popViewControllerAnimated(false);
        settle();
        if (!c.refreshed.empty()) {
            answer(c.refreshed);
            page->changeToolBarAgainSelect();
            settle();
        }
        if (c.block) {
            blockOpenedVideo(ZUVPlayController::create());  // another list's block changes nothing here
            blockOpenedVideo(page);
        } else {
            page->deleteVideoByVid(3003);
            settle();
        }
        EXPECT_EQ(shown(), c.left);
        EXPECT_EQ(page->collectView()->numberOfItemsInSection(0), static_cast<int64_t>(page->arrayViedos().size()));
        // Nothing further goes: the remembered entry was used up.
        blockOpenedVideo(page);
        EXPECT_EQ(shown(), c.left);
    }
}

}  // namespace
