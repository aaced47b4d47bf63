// A rank list page against a real server on 127.0.0.1: pages with the rank
// lists' ads and badges that count ad rows, the one first-page retry, the
// daily reload on the virtual clock, the first play request, the removal
// after a block, the notifications (sign-out among them) and the nested
// scrolling under the tab's head.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "NSNotificationCenter.h"
#include "RankListTest.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Home/Model/ZUVBangItem.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVAllNetListController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"

namespace {

// The lists tab as the page sees it.
class RankTabSpy : public ZUVAllNetListControllerDelegate {
public:
    void allNetListHasNotLoadInfoRetry() override { ++retries; }
    bool bangListItemSortSelected(const std::shared_ptr<ZUVBangItem>& item) override {
        return item && item->bid == selectedBid;
    }
    int retries = 0;
    int64_t selectedBid = 7;
};

class RankListPageTest : public RankListTest {
protected:
    void TearDown() override {
        navigation = nullptr;
        page = nullptr;
        RankListTest::TearDown();
    }

    // The page as the tab makes it, in a navigation stack, made current.
    void openPage() {
        page = ZUVAllNetListController::create();
        page->setSuperOffsetY(0);
        page->route = "A20:501#7";
        page->delegate = tab;
        page->itemSort = ZUVBangItem::itemBid(7, "热播榜");
        navigation = UINavigationController::createWithRootViewController(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        page->loadInfoNeeded();
        settle();
    }
    std::string shown() const { return RankListTest::shown(page->arrayViedos()); }
    std::shared_ptr<ZUVViedoInfo> videoAt(std::size_t index) const {
        return page->arrayViedos().at(index).objectAs<ZUVViedoInfo>();
    }
    // The row as the table would show it at `row`.
    std::shared_ptr<ZUVFollowViedoCell> rowAt(int64_t row) {
        return std::dynamic_pointer_cast<ZUVFollowViedoCell>(
            page->cellForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(row, 0)));
    }
    std::shared_ptr<ZUVFollowViedoCell> visibleRow(int64_t row) {
        return std::dynamic_pointer_cast<ZUVFollowViedoCell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    std::shared_ptr<RefreshFooter> footer() { return UIScrollView_Refresh::footer(*page->tableView()); }
    std::shared_ptr<RefreshHeader> header() { return UIScrollView_Refresh::header(*page->tableView()); }
    void loadMore() {
        footer()->beginRefreshing();
        settle();
    }
    void pullToRefresh() {
        header()->beginRefreshing();
        settle();
    }

    std::shared_ptr<RankTabSpy> tab = std::make_shared<RankTabSpy>();
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVAllNetListController> page;
};

TEST_F(RankListPageTest, PagesCountOnlyVideosAndRankBadgesCountTheAdRows) {
    answerVideos(range(3001, 20), Json::array({ad(9051, 3003), ad(9041, 3005, ZUVAdAreaTopic), ad(9052, 4444)}));
    openPage();
    ASSERT_EQ(videoQueries().size(), 1u);
    EXPECT_EQ(queryValue(videoQueries()[0], "bid"), "7");
    EXPECT_EQ(queryValue(videoQueries()[0], "from"), "0");
    EXPECT_EQ(queryValue(videoQueries()[0], "cnt"), "20");
    // Only the rank lists' ad, after the video it names.
    EXPECT_EQ(shown().substr(0, 29), "v3001 v3002 v3003 a9051 v3004");
    EXPECT_EQ(page->arrayViedos().size(), 21u);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 21);
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
    ASSERT_TRUE(footer());

    // Medals for the first three rows, numbers after; the ad in row 3
    // counts, so the video below it is fifth.
    struct Badge {
        int64_t row;
        const char* image;
        const char* number;
    };
    for (const Badge& badge : {Badge{0, "list_level_1", ""}, Badge{2, "list_level_3", ""},
                               Badge{4, "list_level_other", "5"}, Badge{20, "list_level_other", "21"}}) {
        auto row = rowAt(badge.row);
        ASSERT_TRUE(row) << badge.row;
        EXPECT_FALSE(row->listImageView()->isHidden());
        ASSERT_TRUE(row->listImageView()->image());
        EXPECT_EQ(row->listImageView()->image()->name(), badge.image) << badge.row;
        EXPECT_EQ(row->listLabel()->text(), badge.number) << badge.row;
    }

    // A short page does not end paging; only an empty one does.
    answerVideos(range(3021, 5), Json::array({ad(9053, 3021)}));
    loadMore();
    ASSERT_EQ(videoQueries().size(), 2u);
    EXPECT_EQ(queryValue(videoQueries()[1], "from"), "20") << "ads are not counted";
    EXPECT_EQ(page->arrayViedos().size(), 27u);
    EXPECT_EQ(footer()->state(), RefreshStateIdle);
    answerVideos({});
    loadMore();
    EXPECT_EQ(queryValue(videoQueries()[2], "from"), "25");
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);

    // Pulling down starts again from the top and clears the end mark.
    answerVideos(range(3101, 2));
    pullToRefresh();
    EXPECT_EQ(queryValue(videoQueries()[3], "from"), "0");
    EXPECT_EQ(shown(), "v3101 v3102");
    EXPECT_EQ(footer()->state(), RefreshStateIdle);
}

TEST_F(RankListPageTest, AnEmptyFirstPageShowsTheNothingViewWithoutALoadMoreFooter) {
    answerVideos({});
    openPage();
    EXPECT_TRUE(page->hasLoadInfo());
    ASSERT_TRUE(page->footNothingView());
    EXPECT_EQ(page->tableView()->tableFooterView(), page->footNothingView());
    EXPECT_FALSE(footer());
}

TEST_F(RankListPageTest, AFailedFirstPageIsAskedOnceMoreAtOnce) {
    const std::string failed = R"({"errcode":-1,"errmsg":"busy"})";
    const std::string notAList = R"({"errcode":0,"data":{"vid":1}})";
    struct Case {
        const char* what;
        std::vector<std::string> onceReplies;
        std::string standing;
        std::size_t requests;
        const char* shown;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"refused, then a page", {failed}, pageBody({3001, 3002}), 2, "v3001 v3002", true},
        {"refused twice", {failed}, failed, 2, "", false},
        {"no list, then a page", {notAList}, pageBody({3001}), 2, "v3001", true},
        // The retry's odd data changes nothing but counts as loaded.
        {"no list twice", {notAList}, notAList, 2, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.replyJson("GET", kBangVideosPath, c.standing);
        for (const auto& body : c.onceReplies) answerOnce(kBangVideosPath, 200, body);
        const std::size_t before = videoQueries().size();
        openPage();
        EXPECT_EQ(videoQueries().size() - before, c.requests);
        for (std::size_t i = before; i < videoQueries().size(); ++i)
            EXPECT_EQ(queryValue(videoQueries()[i], "from"), "0");
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(page->hasLoadInfo(), c.loaded);
        EXPECT_EQ(header()->state(), RefreshStateIdle);
        if (!c.loaded) {
            ASSERT_TRUE(page->loadFailedView());
            EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());
        }
    }

    // The failure view's button asks again.
    answerVideos({3009});
    const std::size_t before = videoQueries().size();
    server.replyJson("GET", kBangVideosPath, failed);
    openPage();
    ASSERT_TRUE(page->loadFailedView());
    answerVideos({3009});
    page->loadFailedView()->buttonAgain->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(videoQueries().size(), before + 3);
    EXPECT_EQ(shown(), "v3009");
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr);
}

TEST_F(RankListPageTest, ALoadedPageLoadsAgainOnlyWhenMadeCurrentOnALaterDay) {
    setWallDate(kDefaultStartDate);  // noon in the device's zone
    answerVideos({3001, 3002});
    openPage();
    ASSERT_EQ(videoQueries().size(), 1u);
    ASSERT_TRUE(Common::getAppLastEnterBackgroundDateByBid(7));
    EXPECT_DOUBLE_EQ(Common::getAppLastEnterBackgroundDateByBid(7)->timeIntervalSince1970(), kDefaultStartDate);

    // Same day: showing the page again loads nothing; a tab tap stops the
    // play in progress (autoplay is off here, so nothing starts again).
    advance(11 * 3600);  // 23:00
    page->loadInfoNeeded();
    settle();
    EXPECT_EQ(videoQueries().size(), 1u);
    ZUVPlayerConfig::configViedoAutoPlayInWifi(false);
    page->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
    ASSERT_EQ(page->currentPlayVideoInfo(), videoAt(0));
    page->eventForTapTabbarController();
    EXPECT_EQ(page->currentPlayVideoInfo(), nullptr);

    // A new day: nothing reloads by itself, and a tab tap changes nothing.
    answerVideos({3005});
    advance(2 * 3600);  // 01:00 the next day
    page->gotoPlayViedoIndexPath(NSIndexPath::indexPathForRow(0, 0), false);
    ASSERT_EQ(page->currentPlayVideoInfo(), videoAt(0));
    page->eventForTapTabbarController();
    settle();
    EXPECT_EQ(page->currentPlayVideoInfo(), videoAt(0)) << "no stop";
    EXPECT_EQ(videoQueries().size(), 1u);

    // Made current again, it loads today's list.
    page->loadInfoNeeded();
    settle();
    EXPECT_EQ(videoQueries().size(), 2u);
    EXPECT_EQ(shown(), "v3005");
    page->loadInfoNeeded();
    settle();
    EXPECT_EQ(videoQueries().size(), 2u);
}

TEST_F(RankListPageTest, TheFirstPlayRequestIsSwallowedAndOnlyTheSelectedListPlays) {
    answerVideos({3001, 3002, 3003});
    openPage();
    // The autoplay after the first page was the page's first request.
    EXPECT_TRUE(page->isNotFirstLoadPage());
    EXPECT_EQ(page->currentPlayVideoInfo(), nullptr);
    EXPECT_TRUE(eventRecords("e3007").empty());

    auto row = visibleRow(0);
    ASSERT_TRUE(row);
    row->buttonPlay()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(page->currentPlayVideoInfo(), videoAt(0));
    EXPECT_EQ(eventRecords("e3007"),
              std::vector<std::string>{"3001 A21#7:501:103 A20:501#7_A21#7:501:103"});

    // The page of a list that is not selected in the tab never plays.
    page->stop();
    tab->selectedBid = 9;
    row->buttonPlay()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(page->currentPlayVideoInfo(), nullptr);
    EXPECT_EQ(eventRecords("e3007").size(), 1u);
}

TEST_F(RankListPageTest, ABlockedVideoLeavesEvenAfterTheListWasRefreshed) {
    answerVideos({3001, 3002, 3003, 3004});
    openPage();
    auto open = [&](int64_t row) {
        page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(row, 0));
        auto play = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
        ASSERT_TRUE(play);
        EXPECT_EQ(play->source(), page);
        EXPECT_EQ(play->infoViedo(), videoAt(static_cast<std::size_t>(row)));
        navigation->popViewControllerAnimated(false);
        settle();
    };
    auto block = [&](const NSObjectPtr& source) {
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUVAllNetListController::kAddToBlackListNotification,
                                                                    source);
    };

    // The remembered row still holds the video (a new record, same id).
    open(1);
    ASSERT_TRUE(page->selectedIndexPath());
    EXPECT_EQ(page->selectedIndexPath()->row, 1);
    answerVideos({3004, 3002, 3001});
    pullToRefresh();
    block(nullptr);
    block(navigation);
    advance(1);
    EXPECT_EQ(shown(), "v3004 v3002 v3001") << "only a block from this page counts";
    block(page);
    advance(0.2);
    EXPECT_EQ(shown(), "v3004 v3002 v3001") << "0.3 s later";
    advance(0.2);
    EXPECT_EQ(shown(), "v3004 v3001");

    // The remembered row holds another video now: that video is found by id.
    open(0);
    answerVideos({3005, 3001, 3003, 3004});
    pullToRefresh();
    block(page);
    advance(1);
    EXPECT_EQ(shown(), "v3005 v3001 v3003");

    // The list no longer holds it: nothing leaves.
    open(2);
    answerVideos({3005, 3001});
    pullToRefresh();
    block(page);
    advance(1);
    EXPECT_EQ(shown(), "v3005 v3001");
}

TEST_F(RankListPageTest, NotificationsKeepTheRecordsInStepIncludingSignOut) {
    answerVideos({3001, 3002, 3001});
    openPage();
    auto first = videoAt(0);
    auto second = videoAt(1);
    auto again = videoAt(2);

    // A favoured record with no count stays at 0 when unfavoured.
    first->favorFlag = true;
    first->favorCount = 0;
    PostNotification(ZUVVideoRowsSync::kCountFavorNotification,
                     {{"KeyInfo_Vid", Value(Json(3001))}, {"KeyInfo_IsFavor", Value(Json(false))}});
    EXPECT_FALSE(first->favorFlag);
    EXPECT_EQ(first->favorCount, 0);
    EXPECT_TRUE(page->needReloadData());
    page->viewWillAppear(false);
    EXPECT_FALSE(page->needReloadData()) << "applied at the appearance";

    // A follow made elsewhere shows the cancel button on the next reload.
    PostNotification(ZUVVideoRowsSync::kFollowUnFollowNotification,
                     {{"KeyInfo_Uid", Value(Json(20001))}, {"KeyInfo_IsFollow", Value(Json(true))}});
    EXPECT_EQ(second->userRelation, 1);
    EXPECT_TRUE(second->followBecauseOneClick);
    EXPECT_TRUE(page->needReloadData());

    // Shares count on the first match only, at once.
    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(3001))}});
    EXPECT_EQ(first->shareCount, 8);
    EXPECT_EQ(again->shareCount, 7);

    // After sign-out a bought video is paid again.
    page->viewWillAppear(false);
    ASSERT_FALSE(page->needReloadData());
    first->price = -30;
    second->price = 20;
    again->price = 0;
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVLoginToken::kLoginOutNotification);
    EXPECT_EQ(first->price, 30);
    EXPECT_EQ(second->price, 20);
    EXPECT_EQ(again->price, 0);
    EXPECT_TRUE(page->needReloadData());
}

TEST_F(RankListPageTest, TheTableGivesWayToTheOuterViewUntilTheHeadCollapsed) {
    answerVideos(range(3001, 6));
    openPage();
    auto table = page->tableView();
    EXPECT_FALSE(page->canScroll());
    table->setContentOffset(CGPointMake(0, 50));
    EXPECT_EQ(table->contentOffset().y, 0) << "the outer view scrolls instead";
    table->setContentOffset(CGPointMake(0, -20));
    EXPECT_EQ(table->contentOffset().y, -20) << "pulling down still refreshes";

    page->setSuperOffsetY(136);
    EXPECT_TRUE(page->canScroll());
    table->setContentOffset(CGPointMake(0, 50));
    EXPECT_EQ(table->contentOffset().y, 50);
    page->setSuperOffsetY(135);
    EXPECT_FALSE(page->canScroll());

    // The tab's notice lets the list scroll, but only with "1".
    PostNotification(ZUVAllNetListController::kGoTopViewListNotification, {{"canScroll", Value(Json("0"))}});
    EXPECT_FALSE(page->canScroll());
    table->showsVerticalScrollIndicator = false;
    PostNotification(ZUVAllNetListController::kGoTopViewListNotification, {{"canScroll", Value(Json("1"))}});
    EXPECT_TRUE(page->canScroll());
    EXPECT_TRUE(table->showsVerticalScrollIndicator);
}

TEST_F(RankListPageTest, ARefreshAsksTheTabWhileItsListsAreMissing) {
    answerVideos({3001});
    page = ZUVAllNetListController::create();
    page->isBanglistFail = true;
    page->delegate = tab;
    page->itemSort = ZUVBangItem::itemBid(0, "全网榜");
    navigation = UINavigationController::createWithRootViewController(page);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    page->loadInfoNeeded();
    settle();
    EXPECT_TRUE(videoQueries().empty()) << "a failed tab list does not load the page";
    EXPECT_EQ(tab->retries, 0);

    pullToRefresh();
    EXPECT_EQ(tab->retries, 1);
    EXPECT_TRUE(videoQueries().empty());
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());

    // Without a tab to ask, the page loads as usual.
    tab.reset();
    pullToRefresh();
    EXPECT_EQ(videoQueries().size(), 1u);
    EXPECT_EQ(shown(), "v3001");
}

}  // namespace
