// The home tab's category bar as the tab fills it: "精选" and the home
// page's categories with their icons and marks, in the user's order unless
// the server forces its own, the selection kept by category, the marks
// cleared once a category is opened, and the category panel's outcome.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/DB/ZUVDbVtidHotNew.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "HomeTabTest.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Sort/ZUVSortCollectionCell.h"
#include "UI/Home/ZUVViedoTypeController.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UILabel.h"
#include "ui/Finger.h"

namespace {

// Checks which categories the home tab's bar shows, in what order, which one is selected and which
// carry marks, with a fresh home tab opened before each test. A list given to changeVideoSort
// reaches the bar and the stored table only after kApplySortDelay, so tests advance the clock past
// it before reading either. The order shown depends on the bar item table, the user-sorted setting
// and the forced-order stamp together. Selection, pages and seen marks follow the category's vtid,
// so they survive a change of index.
class HomeCategoryBarTest : public HomeTabTest {
protected:
    void SetUp() override {
        HomeTabTest::SetUp();
        openHome();
    }

    // Looks the bar up through `home` at each call, because some tests put another controller
    // there midway. A reference kept across that would belong to the earlier page.
    const std::shared_ptr<ZUVSortToolbar>& strip() { return home->barSort()->bar(); }
    std::string barNames() {
        std::string text;
        for (const auto& item : strip()->items()) text += (text.empty() ? "" : " ") + item->name;
        return text;
    }
    // Joins name and sortindex in the order the table returns its rows, so one comparison covers
    // both the row order and the stored positions.
    static std::string storedNames() {
        std::string text;
        for (const auto& item : ZUVDbBarItem::allSortItemsFromDB())
            text += (text.empty() ? "" : " ") + item->name + ":" + std::to_string(item->sortindex);
        return text;
    }
    // The server's categories as the tab gets them, by vtid and name.
    static ZUVSortToolbar::Items serverList(const std::vector<std::pair<int64_t, std::string>>& entries) {
        ZUVSortToolbar::Items items;
        for (const auto& [vtid, name] : entries) items.push_back(ZUVBarItem::itemVtid(vtid, name));
        return items;
    }
    std::vector<std::string> pageShownRecords() { return eventRecords("e3002"); }
    // Gives null for a category that is not on the bar. Callers dereference the result directly,
    // so they must ask only for names the current list has.
    std::shared_ptr<ZUVBarItem> named(const std::string& name) {
        for (const auto& item : strip()->items())
            if (item->name == name) return item;
        return nullptr;
    }

};

TEST_F(HomeCategoryBarTest, TheBarShowsTheHomePagesCategoriesBehindTheFixedItem) {
    EXPECT_EQ(home->barSort()->frame(), CGRectMake(0, 20, 375, 44));
    EXPECT_EQ(home->barSort()->superview(), home->bar());
    EXPECT_EQ(barNames(), "精选 搞笑 音乐 游戏 美食");
    EXPECT_TRUE(strip()->items()[0]->isCannotSort);
    EXPECT_EQ(strip()->selectIndex(), 0);
    auto funny = named("搞笑");
    EXPECT_EQ(funny->vtid, 11);
    EXPECT_EQ(funny->imgIconUrl, "http://img.test/c11.png");
    EXPECT_TRUE(funny->showIconHot) << "never opened, so both of its times are news";
    EXPECT_TRUE(funny->showIconNew);
    EXPECT_EQ(funny->hotFlagTime, 1465900000u);
    EXPECT_TRUE(named("音乐")->showIconHot);
    EXPECT_FALSE(named("音乐")->showIconNew);
    EXPECT_FALSE(named("游戏")->showIconHot || named("游戏")->showIconNew);
}

TEST_F(HomeCategoryBarTest, ThePanelsOrderComesBackWithTheSelectionKept) {
    strip()->setSelectIndex(3);  // 游戏
    auto items = strip()->items();
    // Indexes 0, 3, 1, 4, 2 of the old bar: 游戏 moves from 3 to 1 and 美食 from 4 to 3, so an index
    // kept by number would select the wrong category.
    ZUVSortToolbar::Items reordered{items[0], items[3], items[1], items[4], items[2]};

    home->eventSortChanged(true, reordered, nullptr);
    EXPECT_EQ(barNames(), "精选 游戏 搞笑 美食 音乐");
    EXPECT_EQ(strip()->selectIndex(), 1) << "the category selected before";

    home->eventSortChanged(false, reordered, items[4]);
    EXPECT_EQ(strip()->selectIndex(), 3) << "the category tapped in the panel";

    home->eventSortChanged(false, {}, nullptr);
    EXPECT_EQ(barNames(), "精选 游戏 搞笑 美食 音乐") << "an empty list keeps the bar's own";
    EXPECT_EQ(strip()->selectIndex(), 3);

    // The selection is still 美食 from the panel tap, and this list holds only 精选 and 搞笑.
    home->eventSortChanged(false, {items[0], items[1]}, nullptr);
    EXPECT_EQ(strip()->selectIndex(), 0) << "gone from the list: the first item";
}

TEST_F(HomeCategoryBarTest, AFirstListIsShownOneSecondLaterAndStoredInTheServersOrder) {
    EXPECT_EQ(storedNames(), "搞笑:1 音乐:2 游戏:3 美食:4") << "精选 holds position 0 and is not stored";

    home->changeVideoSort(serverList({{13, "游戏"}, {15, "旅行"}}));
    // The two steps straddle the delay: 0.1 s before it the old bar must still stand, and 0.1 s
    // after it the new one must be there.
    advance(ZUVHomePageController::kApplySortDelay - 0.1);
    EXPECT_EQ(barNames(), "精选 搞笑 音乐 游戏 美食") << "not yet";
    advance(0.2);
    EXPECT_EQ(barNames(), "精选 游戏 旅行");
    EXPECT_EQ(storedNames(), "游戏:1 旅行:2") << "a category the server dropped leaves the table";

    // Enters by the recommend page's callback instead of changeVideoSort; the wait outlasts the
    // delay, so a late change would show too.
    home->recommendControllerRequestVideoSorts({});
    advance(2);
    EXPECT_EQ(barNames(), "精选 游戏 旅行") << "an empty list changes nothing";
    EXPECT_EQ(storedNames(), "游戏:1 旅行:2");
}

TEST_F(HomeCategoryBarTest, TheUsersOrderHoldsUntilTheServerForcesItsOwn) {
    auto manager = ZUVDataManager::sharedDataManager();
    manager->setCurrentForceVtSeqString("1466000000");
    // Seeds the table with B before A, the reverse of the server's order below, so the result
    // tells whose order won.
    ASSERT_TRUE(ZUVDbBarItem::insertBarItems(serverList({{0, "精选"}, {2, "B"}, {1, "A"}})));
    ZUVDbBarItem::configIsSortByUser(true);
    // A precondition: with the stamp set before the user's sort was recorded, nothing is forced
    // yet.
    ASSERT_FALSE(manager->ForceVtSeq());

    // Stored B, A meets server A, C, B, D: the known ones keep B, A, then C and D are appended as
    // the server lists them.
    home->changeVideoSort(serverList({{1, "A"}, {3, "C"}, {2, "B"}, {4, "D"}}));
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(barNames(), "精选 B A C D") << "new categories follow in the server's order";
    EXPECT_EQ(storedNames(), "B:1 A:2 C:3 D:4");

    // A stamp other than the one in force at the user's last sort gives the order back to the
    // server, although the user-sorted setting is still on.
    manager->setCurrentForceVtSeqString("1467000000");
    home->changeVideoSort(serverList({{1, "A"}, {3, "C"}, {2, "B"}}));
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(barNames(), "精选 A C B") << "a new forced stamp";
    home->changeVideoSort(serverList({{2, "B"}, {1, "A"}}));
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(barNames(), "精选 B A") << "still forced until the user reorders";

    // Storing an order and marking it as the user's again ends the forcing under the same stamp,
    // so the next B, A from the server is shown as A, B.
    ZUVDbBarItem::insertBarItems(serverList({{0, "精选"}, {1, "A"}, {2, "B"}}));
    ZUVDbBarItem::configIsSortByUser(true);
    home->changeVideoSort(serverList({{2, "B"}, {1, "A"}}));
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(barNames(), "精选 A B") << "the user's order again after a reorder";
}

TEST_F(HomeCategoryBarTest, TheSelectedCategoryStaysSelectedWhereverItMoves) {
    strip()->setSelectIndex(3);  // 游戏, as a tap selects it
    home->scrollViewToPage(3);
    home->changeVideoSort(serverList({{11, "搞笑"}, {12, "音乐"}, {14, "美食"}, {15, "旅行"}, {13, "游戏"}}));
    // The new list is still waiting for its delay, so the old index holds; 游戏 is fifth in the
    // server list and lands at 5 behind 精选.
    EXPECT_EQ(strip()->selectIndex(), 3);
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(strip()->selectIndex(), 5);
    EXPECT_EQ(strip()->items()[5]->name, "游戏");

    home->changeVideoSort(serverList({{11, "搞笑"}, {12, "音乐"}}));
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(strip()->selectIndex(), 0) << "gone: 精选";
}

TEST_F(HomeCategoryBarTest, OpeningACategoryClearsItsMarksForGood) {
    home->scrollViewToPage(1);  // 搞笑, hot and new
    EXPECT_FALSE(named("搞笑")->showIconHot || named("搞笑")->showIconNew);
    auto seen = ZUVDbVtidHotNew::searchInfoForNewAndHot({11, 13});
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->size(), 1u) << "a category without marks is not written";
    // The stored values are the flag times from the reply, not a plain yes or no.
    EXPECT_EQ(seen->at(11).value("timehot", 0), 1465900000);
    EXPECT_EQ(seen->at(11).value("timenew", 0), 1465950000);

    // The new page gets the same times again, and the stored ones keep both marks off; 美食 has no
    // stored times and stays marked.
    openHome();  // a restart with the same reply
    EXPECT_FALSE(named("搞笑")->showIconHot || named("搞笑")->showIconNew);
    EXPECT_TRUE(named("美食")->showIconHot) << "never opened";
}

TEST_F(HomeCategoryBarTest, EachPageChangeRecordsThePageShown) {
    home->scrollViewToPage(2);  // 音乐, vtid 12
    home->scrollViewToPage(0);
    home->scrollViewToPage(9);  // no such item: no event
    auto live = ZUVBarItem::itemLive();
    // With 精选 put in front, the bar becomes 精选, 搞笑, live, so page 2 below is the live page.
    home->changeVideoSort({ZUVBarItem::itemVtid(11, "搞笑"), live});
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    home->scrollViewToPage(2);
    // For pages under the home tab the number after the colon is 501 plus the index: 精选 gives 501
    // and 音乐 at index 2 gives 503, followed by its vtid 12. Page 9 adds no record.
    EXPECT_EQ(pageShownRecords(), (std::vector<std::string>{"A01:501 A01:501", "A12#12 A01:503#12",
                                                             "A01:501 A01:501", "A01:501 A01:501", "A26 A26"}))
        << "the first list shows 精选, then the two taps, then the new list keeps 精选, then the live page";
}

TEST_F(HomeCategoryBarTest, BeforeTheFirstReplyOnlyTheRecommendPageIsThere) {
    home = ZUVHomePageController::create();
    window->setRootViewController(home);
    window->layoutIfNeeded();
    runUntilIdle();
    EXPECT_EQ(barNames(), "精选");
    EXPECT_EQ(home->collectionView()->numberOfItemsInSection(0), 1);
    // The pager starts where the bar ends, at 20 + 44 = 64.
    EXPECT_EQ(home->collectionView()->frame(), CGRectMake(0, 64, 375, 603));
    EXPECT_EQ(home->pageViewControllerAtIndex(0), home->controllerRecommend());
    EXPECT_TRUE(home->controllerRecommend());
    EXPECT_FALSE(home->pageViewControllerAtIndex(1));
}

TEST_F(HomeCategoryBarTest, EachBarItemHasItsPageKeptByCategory) {
    EXPECT_EQ(home->collectionView()->numberOfItemsInSection(0), 5);
    auto games = std::dynamic_pointer_cast<ZUVViedoTypeController>(home->pageViewControllerAtIndex(3));
    ASSERT_TRUE(games);
    EXPECT_EQ(games->itemSort->vtid, 13);
    EXPECT_EQ(games->itemSort->name, "游戏");
    EXPECT_EQ(home->pageViewControllerAtIndex(3), games) << "made once";

    // Takes 游戏 off the bar while its page is held, so the next list can show whether the page
    // outlives its absence.
    home->changeVideoSort({ZUVBarItem::itemVtid(11, "搞笑"), ZUVBarItem::itemLive()});
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVOneLiveController>(home->pageViewControllerAtIndex(2)));
    // 游戏 returns at index 2 instead of 3, which a page kept by index would not survive.
    home->changeVideoSort(serverList({{12, "音乐"}, {13, "游戏"}}));
    advance(ZUVHomePageController::kApplySortDelay + 0.1);
    EXPECT_EQ(home->pageViewControllerAtIndex(2), games) << "the category came back to the same page";

    home->scrollViewToPage(2);
    // The cell and the page's parent are set up only once the scroll has ended and layout has run,
    // so both come before the cell is asked for.
    advance(1);
    window->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ZUVSortCollectionCell>(
        home->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->controller(), games);
    EXPECT_EQ(games->parentViewController(), home);
    EXPECT_EQ(games->title(), "游戏");
    EXPECT_DOUBLE_EQ(home->collectionView()->contentOffset().x, 2 * 375);
}

TEST_F(HomeCategoryBarTest, SwipingThePagerMovesTheBar) {
    advance(1);
    Finger finger;
    // The finger travels 260 points of the 375 point page, enough for the pager to settle on the
    // next page.
    finger.drag(CGPointMake(300, 400), CGPointMake(40, 400), 0.3);
    advance(1);
    EXPECT_EQ(strip()->selectIndex(), 1);
    EXPECT_DOUBLE_EQ(home->collectionView()->contentOffset().x, 375);
    EXPECT_FALSE(named("搞笑")->showIconHot) << "the page shown by a swipe counts as opened";
    EXPECT_EQ(pageShownRecords().back(), "A12#11 A01:502#11");

    finger.drag(CGPointMake(40, 400), CGPointMake(300, 400), 0.3);
    advance(1);
    EXPECT_EQ(strip()->selectIndex(), 0);
}

}  // namespace
