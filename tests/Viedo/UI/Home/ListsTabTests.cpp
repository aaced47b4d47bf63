// The lists tab against a real server on 127.0.0.1: its rank lists with
// one page per list (routes and page-shown records), the head that
// collapses once for good with its fades, the tab tapped again, and the
// one "全网榜" page after a failed list request with its retry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Views/ZUVTouchScrollView.h"
#include "NSNotificationCenter.h"
#include "RankListTest.h"
#include "UI/Home/Model/ZUVBangItem.h"
#include "UI/Home/Sort/ZUVSortToolbar.h"
#include "UI/Home/ZUVAllNetListController.h"
#include "UI/Home/ZUVListTopView.h"
#include "UI/Home/ZUVListViewController.h"
#include "UI/Search/ZUVHomeSearchController.h"
#include "UINavigationController.h"
#include "UITabBarController.h"

namespace {

// Server replies are set before the step that asks for them, and settle lets the requests and
// layout finish before anything is checked. Tests that need another first answer override the one
// from SetUp before calling openTab.
class ListsTabTest : public RankListTest {
protected:
    void SetUp() override {
        RankListTest::SetUp();
        answerLists({{7, "热播榜"}, {9, "点赞榜"}, {12, "新片榜"}});
        answerVideos(range(3001, 4));
        // The observer captures this and counts into a member, so it must be removed before the
        // fixture goes away. TearDown does that first.
        notices = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUVListViewController::kGoTopViewListNotification, nullptr, [this](const auto&) { ++collapseNotices; });
    }
    // The controllers are released before the base fixture is taken down, so that they don't
    // outlive what it set up for them.
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(notices.get());
        notices = nullptr;
        navigation = nullptr;
        tabs = nullptr;
        lists = nullptr;
        RankListTest::TearDown();
    }

    // The tab where the app puts it, shown.
    void openTab() {
        lists = ZUVListViewController::create();
        tabs = UITabBarController::create();
        tabs->setViewControllers({lists, UIViewController::create()}, false);
        navigation = UINavigationController::createWithRootViewController(tabs);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
    }
    std::vector<std::string> barNames() const {
        std::vector<std::string> names;
        for (const auto& item : lists->barSort()->items()) names.push_back(item->name);
        return names;
    }
    // Pages are found by the list's bid, not by its place on the bar, so the lookup still works
    // after the lists are reordered. Null means that no page has been made for that bid.
    std::shared_ptr<ZUVAllNetListController> pageOf(int64_t bid) const {
        auto found = lists->controllerInfos().find(bid);
        return found == lists->controllerInfos().end() ? nullptr : found->second;
    }
    // The offset afterwards need not be y: the tab may correct it in answer to the scroll, as with
    // 150, which ends at 136.
    void scrollOuterTo(double y) {
        lists->scrollView()->setContentOffset(CGPointMake(0, y));
        runUntilIdle();
    }

    std::shared_ptr<ZUVListViewController> lists;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<UINavigationController> navigation;
    NSObjectPtr notices;
    int collapseNotices = 0;
};

TEST_F(ListsTabTest, EachRankListGetsAPageWithItsRouteAndPageShownRecord) {
    openTab();
    EXPECT_EQ(barNames(), (std::vector<std::string>{"热播榜", "点赞榜", "新片榜"}));
    EXPECT_EQ(lists->barSort()->selectIndex(), 0);
    auto first = pageOf(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(lists->currentListController(), first);
    EXPECT_EQ(first->route, "A20:501#7");
    // The delegate is held weakly, hence the lock. The cast gives the address of the tab's
    // delegate base, which may differ from that of the controller itself.
    EXPECT_EQ(first->delegate.lock().get(), static_cast<ZUVAllNetListControllerDelegate*>(lists.get()));
    EXPECT_EQ(first->arrayViedos().size(), 4u) << "the current page loads";
    // Three lists are on the bar but one video request went out, so the pages of the other two
    // have loaded nothing.
    ASSERT_EQ(videoQueries().size(), 1u);
    EXPECT_EQ(queryValue(videoQueries()[0], "bid"), "7");
    EXPECT_EQ(eventRecords("e3002"), std::vector<std::string>{"<missing> A21#7 A20:501#7_A21#7"});
    // The items are made with an empty name, which shows that the selection is compared by bid.
    EXPECT_TRUE(lists->bangListItemSortSelected(ZUVBangItem::itemBid(7, "")));
    EXPECT_FALSE(lists->bangListItemSortSelected(ZUVBangItem::itemBid(12, "")));

    // A tap on the bar moves the pager and shows the third list.
    lists->barSort()->didSelectItemAtIndexPath(lists->barSort()->collectionView(), NSIndexPath::indexPathForItem(2, 0));
    settle();
    auto third = pageOf(12);
    ASSERT_TRUE(third);
    EXPECT_EQ(lists->currentListController(), third);
    // The number follows the place on the bar, 501 for the first list and 503 for the third, and
    // the bid comes after the #.
    EXPECT_EQ(third->route, "A20:503#12");
    // The first page's record is still in the list, so the newest is taken from the end.
    EXPECT_EQ(eventRecords("e3002").back(), "<missing> A21#12 A20:503#12_A21#12");
    EXPECT_TRUE(lists->bangListItemSortSelected(ZUVBangItem::itemBid(12, "")));
    EXPECT_EQ(lists->collectionView()->contentOffset().x, 2 * 375);

    // A new list keeps the selected rank list by bid; the cached page stays.
    answerLists({{12, "新片榜"}, {7, "热播榜"}});
    lists->getBangList();
    settle();
    // List 12 was at index 2 and comes first in the new reply, so keeping the selection means
    // moving it to index 0.
    EXPECT_EQ(lists->barSort()->selectIndex(), 0);
    EXPECT_EQ(pageOf(12), third);
    EXPECT_EQ(third->route, "A20:503#12") << "a cached page keeps its route";
}

TEST_F(ListsTabTest, TheHeadFadesAndCollapsesOnceForGood) {
    openTab();
    auto head = lists->topView();
    struct Fade {
        double y;
        double search;
        double pictures;
    };
    // The pictures fade as (136 - y) / 136 from the start. The search button keeps 0.4 up to y 40
    // and then fades over the remaining 96, as 0.4 * (136 - y) / 96: at 88 that is 0.4 * 48 / 96 =
    // 0.2, at 130 it is 0.025.
    for (const Fade& f : {Fade{0, 0.4, 1}, Fade{20, 0.4, 116.0 / 136}, Fade{40, 0.4, 96.0 / 136},
                          Fade{88, 0.2, 48.0 / 136}, Fade{130, 0.4 * 6 / 96, 6.0 / 136}}) {
        SCOPED_TRACE(f.y);
        scrollOuterTo(f.y);
        EXPECT_NEAR(head->searchButton()->alpha(), f.search, 1e-9);
        EXPECT_NEAR(head->backgroundImageView()->alpha(), f.pictures, 1e-9);
        EXPECT_NEAR(head->backIconView()->alpha(), f.pictures, 1e-9);
        EXPECT_FALSE(lists->isTopIsCanNotMoveTabView());
    }
    EXPECT_EQ(collapseNotices, 0);
    EXPECT_FALSE(head->effectView());
    EXPECT_TRUE(lists->barSeperateLine()->isHidden());

    // Past the collapse height the head stops at 136, once and for good.
    scrollOuterTo(150);
    // The scroll overshoots by 14 and is put back to exactly 136, the height at which both fades
    // reach 0.
    EXPECT_EQ(lists->scrollView()->contentOffset().y, 136);
    EXPECT_EQ(collapseNotices, 1);
    EXPECT_TRUE(lists->isTopIsCanNotMoveTabView());
    // Scrolling is handed over here: the outer view stops and the page's own list takes it up, so
    // the two flags have to change together.
    EXPECT_FALSE(lists->canScroll());
    EXPECT_TRUE(head->effectView());
    EXPECT_TRUE(head->backgroundColor()->isEqual(*UIColor::clearColor()));
    EXPECT_FALSE(lists->barSeperateLine()->isHidden());
    EXPECT_EQ(head->searchButton()->alpha(), 0);
    EXPECT_EQ(head->backIconView()->alpha(), 0);
    EXPECT_TRUE(pageOf(7)->canScroll()) << "the page's list scrolls from now on";
    window->layoutIfNeeded();
    // The button starts at 334.667 and the bar is 334 wide, so the bar leaves room for it.
    EXPECT_NEAR(lists->searchBarButton()->frame().origin.x + 40, 375 - 0.333, 1e-3) << "flush with the edge";
    EXPECT_EQ(lists->barSort()->frame().size.width, 375 - 41);

    // Once collapsed, the head must not come back by scrolling down part of the way or past the
    // top, and the notice must not be posted again.
    scrollOuterTo(60);
    EXPECT_EQ(lists->scrollView()->contentOffset().y, 136);
    scrollOuterTo(-30);
    EXPECT_EQ(lists->scrollView()->contentOffset().y, 136);
    EXPECT_EQ(collapseNotices, 1);
    EXPECT_FALSE(head->effectView()->isHidden());
}

TEST_F(ListsTabTest, TheHeadCannotBePulledDownBeforeItCollapsed) {
    openTab();
    scrollOuterTo(-40);
    // The pull is undone to 0, so the fade formulas never see a negative offset and the search
    // button keeps its 0.4.
    EXPECT_EQ(lists->scrollView()->contentOffset().y, 0);
    EXPECT_EQ(lists->topView()->searchButton()->alpha(), 0.4);
    window->layoutIfNeeded();
    EXPECT_GT(lists->searchBarButton()->frame().origin.x, 375) << "the small search button waits outside";
}

TEST_F(ListsTabTest, TappingTheTabAgainRefreshesOnlyWithTheHeadCollapsed) {
    openTab();
    ASSERT_EQ(videoQueries().size(), 1u);
    // One point short of the collapse height the tap is ignored, while exactly 136 is enough.
    scrollOuterTo(135);
    lists->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(videoQueries().size(), 1u);
    scrollOuterTo(136);
    lists->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(videoQueries().size(), 2u);
    // The refresh starts from the beginning of the list instead of asking for more after the four
    // videos already there.
    EXPECT_EQ(queryValue(videoQueries()[1], "from"), "0");
}

TEST_F(ListsTabTest, AFailedListRequestShowsOneDefaultListThatAsksAgain) {
    LoopbackServer::Reply cut;
    cut.body = R"({"errcode":0,"data":[]})";
    // The body alone would be a valid empty list, which leaves the tab without pages. Cutting the
    // connection before it arrives is what makes this a transport failure.
    cut.cutAfter = 0;
    server.reply("GET", kBangListPath, cut);
    openTab();
    EXPECT_EQ(barNames(), std::vector<std::string>{"全网榜"});
    EXPECT_TRUE(lists->isNetFail());
    EXPECT_TRUE(lists->isBangListFail());
    // The default list is kept under bid 0, which matters below: a real list with that bid takes
    // over the same page.
    auto fallback = pageOf(0);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(lists->currentListController(), fallback);
    EXPECT_TRUE(fallback->isNetFail);
    EXPECT_TRUE(fallback->isBanglistFail);
    EXPECT_TRUE(videoQueries().empty()) << "the default list loads no videos";

    // Its pull asks the tab again instead of loading.
    const std::size_t asked = queriesOf(kBangListPath).size();
    fallback->refreshHeader();
    settle();
    // The count is compared with the one taken just before the pull, so the request made on
    // opening doesn't matter.
    EXPECT_EQ(queriesOf(kBangListPath).size(), asked + 1);
    EXPECT_TRUE(videoQueries().empty());
    EXPECT_EQ(lists->barSort()->items().size(), 1u);

    // A retry whose list holds bid 0 selects it again; the page loses its
    // failure marks when next handed out, and loads.
    answerLists({{7, "热播榜"}, {0, "全网榜"}});
    fallback->refreshHeader();
    settle();
    EXPECT_EQ(barNames(), (std::vector<std::string>{"热播榜", "全网榜"}));
    // Bid 0 was selected on the failure bar at index 0 and is now second, so the selection follows
    // it to index 1.
    EXPECT_EQ(lists->barSort()->selectIndex(), 1);
    EXPECT_EQ(pageOf(0), fallback);
    EXPECT_FALSE(fallback->isNetFail);
    EXPECT_FALSE(fallback->isBanglistFail);
    fallback->refreshHeader();
    settle();
    ASSERT_FALSE(videoQueries().empty());
    EXPECT_EQ(queryValue(videoQueries().back(), "bid"), "0");

    // A refusal is a list failure without a transport failure.
    answerOnce(kBangListPath, 200, R"({"errcode":-3,"errmsg":"busy"})");
    lists->getBangList();
    settle();
    // The refusal drops the two lists that were on the bar and puts the default one back, just as
    // the cut reply did.
    EXPECT_EQ(barNames(), std::vector<std::string>{"全网榜"});
    EXPECT_FALSE(lists->isNetFail());
    EXPECT_TRUE(lists->isBangListFail());
    EXPECT_TRUE(pageOf(0)->isBanglistFail);
    EXPECT_FALSE(pageOf(0)->isNetFail);

    // After a new list without bid 0 the first list is selected.
    answerLists({{7, "热播榜"}, {9, "点赞榜"}});
    lists->getBangList();
    settle();
    // Bid 0 was selected and is gone from this reply, so there is nothing to keep and the
    // selection falls back to index 0.
    EXPECT_EQ(lists->barSort()->selectIndex(), 0);
    EXPECT_EQ(lists->currentListController(), pageOf(7));
}

// An empty list is a successful answer, so the default list that stands in after a failure must
// not appear.
TEST_F(ListsTabTest, AnEmptyListLeavesTheTabWithoutPages) {
    server.replyJson("GET", kBangListPath, R"({"errcode":0,"data":[]})");
    openTab();
    EXPECT_TRUE(lists->barSort()->items().empty());
    EXPECT_TRUE(lists->controllerInfos().empty());
    EXPECT_EQ(lists->collectionView()->numberOfItemsInSection(0), 0);
}

TEST_F(ListsTabTest, BothSearchButtonsOpenTheSearchPage) {
    openTab();
    // The action is sent directly, without a tap. For the small button below this is needed, as it
    // lies beyond the right edge until the head collapses.
    lists->topView()->searchButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto search = std::dynamic_pointer_cast<ZUVHomeSearchController>(navigation->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->route, "A20:102");
    EXPECT_EQ(eventRecords("e3001", "s0002"), std::vector<std::string>{"<missing> A20:102 A20:102 A25"});
    // The first search page is popped before the second button is used; otherwise the last check
    // would find the old page still on top and pass without a new one.
    navigation->popViewControllerAnimated(false);
    settle();
    lists->searchBarButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVHomeSearchController>(navigation->topViewController()));
}

}  // namespace
