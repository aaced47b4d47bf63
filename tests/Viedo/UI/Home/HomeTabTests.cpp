// The home tab around its pages: the no-network banner, the floating snatch
// button with its pop-up, the recommend page's requests of the tab, and the
// app notifications the tab follows. The tab sits where the app puts it:
// first tab of a tab bar controller that is the root of a navigation stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "HomeTabTest.h"
#include "Reachability.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureMainController.h"
#include "UILabel.h"
#include "ui/Finger.h"

namespace {

// The tab is reached through openHome and then driven by advance, since the banner, the pop-up and
// the category bar change after delays. Whatever the tab has to see from its first moment, such as
// the network status, the remote switch or another stubbed reply, has to be set before openHome.
class HomeTabExtrasTest : public HomeTabTest {
protected:
    // The loop runs dry first, so that a request just caused is already in the stubs' list. The
    // count is a running total for the test: a step that loads again raises it by one, an ignored
    // step leaves it.
    std::size_t homePageRequests() {
        runUntilIdle();
        std::size_t count = 0;
        for (const auto& request : stubs->requests())
            if (request.url.path().ends_with("/GetHomePage")) ++count;
        return count;
    }
    // With a dimension key eventRecords puts the value first, so "1 A01:104 A01:104 A45" is value
    // 1, position and route A01:104, and s0002 A45.
    std::vector<std::string> clickRecords() { return eventRecords("e3001", "s0002"); }
    // The snatch button changes its superview while the pop-up is open, so its own frame is
    // measured in changing coordinates; window coordinates stay comparable.
    CGRect inWindow(const std::shared_ptr<UIView>& view) {
        return view->convertRectToView(view->bounds(), window);
    }
};

TEST_F(HomeTabExtrasTest, TheBannerShowsWhileTheNetworkIsLost) {
    openHome();
    auto banner = home->notiView();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isHidden()) << "built online";
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(home->collectionView()->frame().origin.y, 64);
    EXPECT_EQ(home->notiLabel()->text(), "没有网络连接，请稍后再试");

    // Each pull of the recommend page while offline shows the banner for 2 s.
    Reachability::sharedReachability()->setStatus(ReachabilityStatusNotReachable);
    home->controllerRecommend()->refreshHeader();
    advance(ZUVHomePageController::kNetworkRecheckDelay + 0.4);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_DOUBLE_EQ(banner->alpha(), 1);
    EXPECT_EQ(banner->frame(), CGRectMake(0, 64, 375, 35));
    // The banner takes 64 to 99, its height being 35, and the pages start where it ends.
    EXPECT_DOUBLE_EQ(home->collectionView()->frame().origin.y, 99) << "the pages move down under it";
    // Counted from the pull, this is 0.4 - 0.2 = 0.2 s past the recheck delay plus the show time,
    // and the banner must still be in place; one second later it must be gone.
    advance(ZUVHomePageController::kBannerShowTime - 0.2);
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, 64) << "still shown";
    advance(1);
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, 0) << "gone behind the navigation bar";
    // The banner ends at alpha 0.3, not 0, so it is the move to y 0 that takes it out of sight.
    EXPECT_DOUBLE_EQ(banner->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(home->collectionView()->frame().origin.y, 64);

    Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
    PostNotification(kNetEnviromentChangedNotification);
    advance(1);
    EXPECT_DOUBLE_EQ(banner->frame().origin.y, 0) << "online: no banner";
}

// Nothing is pulled here: the status is changed before openHome, because SetUp has set Wi-Fi and
// the tab has to find the network lost while it is built.
TEST_F(HomeTabExtrasTest, ATabBuiltOfflineShowsTheBannerFromTheStart) {
    Reachability::sharedReachability()->setStatus(ReachabilityStatusNotReachable);
    openHome();
    EXPECT_FALSE(home->notiView()->isHidden());
    EXPECT_DOUBLE_EQ(home->notiView()->frame().origin.y, 64);
    EXPECT_DOUBLE_EQ(home->collectionView()->frame().origin.y, 99);
}

TEST_F(HomeTabExtrasTest, TheSnatchButtonOpensAndClosesThePopUp) {
    openHome();
    auto button = home->duobaoButton();
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->superview(), home->view());
    // On the 375 x 667 window this puts the button at x 316.5 and y 554.5; the pop-up's frame
    // below is measured from that top edge.
    EXPECT_EQ(inWindow(button), CGRectMake(375 - 6 - 52.5, 667 - 60 - 52.5, 52.5, 52.5));

    Finger finger;
    finger.tap(button);
    advance(ZUVSnatchTreasureView::kAnimationDuration + 0.1);
    auto popUp = home->snatureView();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->superview(), tabs->view()) << "over every tab";
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVSnatchTreasureMainController>(popUp->contentController()));
    auto frame = popUp->containerView();
    // The top is at 554.5 - 486 = 68.5, and the 15 on the left leaves 15 on the right as well, 375
    // - 15 - 345.
    EXPECT_EQ(inWindow(frame), CGRectMake(15, 554.5 - 486, 345, 486))
        << "the page's 345 x 476 plus 10 below, its bottom on the button's top";
    EXPECT_EQ(button->superview(), tabs->view()) << "above the shade";
    // The button has moved to another superview, so its frame must have been converted for it to
    // stay at the same place on the screen.
    EXPECT_EQ(inWindow(button), CGRectMake(375 - 6 - 52.5, 667 - 60 - 52.5, 52.5, 52.5));
    EXPECT_TRUE(button->isSelected());

    finger.tap(button);  // closes it
    // The tab lets go of the pop-up at the tap, before the closing animation has run. The test's
    // own popUp pointer keeps the view reachable for the superview check after it.
    EXPECT_FALSE(home->snatureView());
    advance(ZUVSnatchTreasureView::kAnimationDuration + 0.1);
    EXPECT_FALSE(popUp->superview());
    EXPECT_EQ(button->superview(), home->view());
    EXPECT_FALSE(button->isSelected());

    // A tap on the shade beside the frame closes it as well.
    finger.tap(button);
    advance(ZUVSnatchTreasureView::kAnimationDuration + 0.1);
    auto second = home->snatureView();
    ASSERT_TRUE(second);
    EXPECT_NE(second, popUp) << "a new pop-up for each opening";
    // The frame spans x 15 to 360 and ends at y 554.5, so it is the y of 580 that puts this point
    // outside it; the button begins at x 316.5.
    finger.tap(CGPointMake(30, 580));  // left of the button, below the frame
    advance(ZUVSnatchTreasureView::kAnimationDuration + 0.1);
    EXPECT_FALSE(second->superview());
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->superview(), home->view());
    finger.tap(button);
    advance(ZUVSnatchTreasureView::kAnimationDuration + 0.1);
    EXPECT_TRUE(button->isSelected()) << "the next tap opens again";

    // Openings are recorded with value 1 and the close by the button with 0. The close by the
    // shade leaves no record, which is why five taps give four records.
    EXPECT_EQ(clickRecords(), (std::vector<std::string>{"1 A01:104 A01:104 A45", "0 A01:104 A01:104 A45",
                                                        "1 A01:104 A01:104 A45", "1 A01:104 A01:104 A45"}));
}

TEST_F(HomeTabExtrasTest, TheRemoteSwitchHidesTheSnatchButton) {
    // The switch is set before the tab exists, so the button is expected hidden once the page is
    // up, with no later change to trigger it.
    ZUVDataManager::sharedDataManager()->setVersionInfo({{"hideDuobaoBtn", 1}});
    openHome();
    EXPECT_TRUE(home->duobaoButton()->isHidden());
}

TEST_F(HomeTabExtrasTest, MoreOfACategoryShowsItsPage) {
    openHome();
    const auto& strip = home->barSort()->bar();
    auto sort = ZUVHomeSort::create();
    sort->vtid = 13;  // 游戏, the fourth item
    home->recommendControllerClickMoreVideoType(sort);
    advance(1);
    EXPECT_EQ(strip->selectIndex(), 3);
    // The pager holds one page per bar item, each 375 wide, so the item at index 3 sits at offset
    // 1125.
    EXPECT_DOUBLE_EQ(home->collectionView()->contentOffset().x, 3 * 375);
    EXPECT_FALSE(home->recommendControllerBarSelected());

    sort->vtid = 0;
    home->recommendControllerClickMoreVideoType(sort);
    sort->vtid = 99;  // not on the bar
    home->recommendControllerClickMoreVideoType(sort);
    home->recommendControllerClickMoreVideoType(nullptr);
    advance(1);
    EXPECT_EQ(strip->selectIndex(), 3) << "ignored";
    // The single record belongs to vtid 13. The calls with 0, 99 and null must neither move the
    // pager nor leave a click behind.
    EXPECT_EQ(clickRecords(), (std::vector<std::string>{"<missing> A01:501:504:A07#13:102 A01:501:504:A07#13:102 A12#13"}));
}

TEST_F(HomeTabExtrasTest, TheRecommendPageLoadsAgainWhileItHasNothingOrWhenTappedAgain) {
    // This replaces the good reply stubbed in SetUp and has to precede openHome, whose first load
    // would otherwise fill the page.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::json({{"errcode", 1}}));
    openHome();
    EXPECT_EQ(homePageRequests(), 1u);
    EXPECT_EQ(home->barSort()->bar()->items().size(), 1u) << "a failed reply leaves 精选 alone";

    // The launch login succeeded while the tabs are on top, on 精选.
    PostNotification(KeyNotification_LoginByTokenSuccess);
    EXPECT_EQ(homePageRequests(), 2u);
    // Not while a screen is pushed over the tabs.
    navigation->pushViewController(UIViewController::create(), false);
    advance(1);
    PostNotification(KeyNotification_LoginByTokenSuccess);
    EXPECT_EQ(homePageRequests(), 2u);
    navigation->popViewControllerAnimated(false);
    advance(1);
    // No notification is posted for this one: the pop alone causes the third request.
    EXPECT_EQ(homePageRequests(), 3u) << "the tab came into view with nothing on its recommend page";

    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::json(homeFixture("GetHomePage")));
    PostNotification(KeyNotification_LoginByTokenSuccess);
    // The categories reach the bar only after the apply delay, so the items can't be counted as
    // soon as the reply is in.
    advance(ZUVHomePageController::kApplySortDelay + 0.5);
    EXPECT_EQ(homePageRequests(), 4u);
    EXPECT_EQ(home->barSort()->bar()->items().size(), 5u) << "the categories reached the bar";
    // The requests below are withheld because the page has content, so an empty model here would
    // make them meaningless.
    ASSERT_FALSE(home->controllerRecommend()->modelController()->arraySortDatas.empty());
    PostNotification(KeyNotification_LoginByTokenSuccess);
    home->scrollViewToPage(0);
    EXPECT_EQ(homePageRequests(), 4u) << "the page has content";
    home->changeToolBarAgainSelect();
    EXPECT_EQ(homePageRequests(), 5u) << "the home tab tapped again on 精选 refreshes it";
}

}  // namespace
