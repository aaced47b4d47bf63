// The home tab's category bar as the tab fills it: "精选" and the home
// page's categories with their icons and marks, and the category panel's
// outcome taken back with the selection kept by category.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "HomeFixtures.h"
#include "Reachability.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UIWindow.h"

namespace {

class HomeCategoryBarTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::json(homeFixture("GetHomePage")));
        window = UIWindow::create();
        home = ZUVHomePageController::create();
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        runUntilIdle();
        advance(0.5);
    }
    void TearDown() override {
        advance(5);
        window = nullptr;
        home = nullptr;
        StatisticTest::TearDown();
    }

    const std::shared_ptr<ZUVSortToolbar>& strip() { return home->barSort()->bar(); }
    std::string barNames() {
        std::string text;
        for (const auto& item : strip()->items()) text += (text.empty() ? "" : " ") + item->name;
        return text;
    }
    std::shared_ptr<ZUVBarItem> named(const std::string& name) {
        for (const auto& item : strip()->items())
            if (item->name == name) return item;
        return nullptr;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVHomePageController> home;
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
    ZUVSortToolbar::Items reordered{items[0], items[3], items[1], items[4], items[2]};

    home->eventSortChanged(true, reordered, nullptr);
    EXPECT_EQ(barNames(), "精选 游戏 搞笑 美食 音乐");
    EXPECT_EQ(strip()->selectIndex(), 1) << "the category selected before";

    home->eventSortChanged(false, reordered, items[4]);
    EXPECT_EQ(strip()->selectIndex(), 3) << "the category tapped in the panel";

    home->eventSortChanged(false, {}, nullptr);
    EXPECT_EQ(barNames(), "精选 游戏 搞笑 美食 音乐") << "an empty list keeps the bar's own";
    EXPECT_EQ(strip()->selectIndex(), 3);

    home->eventSortChanged(false, {items[0], items[1]}, nullptr);
    EXPECT_EQ(strip()->selectIndex(), 0) << "gone from the list: the first item";
}

}  // namespace
