// The click route of feed ads: which target each ad opens (the in-app web
// page, the store's product sheet, or a URL outside the app), the click
// event, and the banner's own shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../UI/Player/PlayerNotificationLog.h"
#include "../Web/WebPageTestFixture.h"
#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "SKStoreProductViewController.h"
#include "UIApplication.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UsageAnalytics.h"

namespace {

// Clicks ads on a banner and looks at the places where a click can show: the navigation stack, the
// presented store sheet, the URLs opened outside, the player's stop notifications and the recorded
// events. The ad helper builds the record, gotoAdInfo routes it, and advance lets pages and sheets
// load and transitions finish before a test looks. The opened URLs and the events pile up within a
// test, so the checks count on from earlier clicks.
class AdClickRouteTest : public WebPageTestFixture {
protected:
    // Puts a known screen on top of the stack, so a test can tell by identity whether a click
    // pushed anything.
    void SetUp() override {
        WebPageTestFixture::SetUp();
        screen = UIViewController::create();
        navigation->pushViewController(screen, false);
        banner = ZUVAdThemeView::create(CGRectMake(0, 0, 363, 130));
    }

    // The id, area and title are fixed; a test varies the three fields that decide the route, or
    // overwrites the others afterwards.
    static std::shared_ptr<ZUVAdInfo> ad(const std::string& goUrl, const std::string& goAppleId = "",
                                         bool openFlag = false) {
        auto record = ZUVAdInfo::create();
        record->adid = 77;
        record->area = ZUVAdAreaVideoDetail;
        record->title = "广告页";
        record->goUrl = goUrl;
        record->goAppleId = goAppleId;
        record->openFlag = openFlag;
        return record;
    }

    static const std::vector<std::string>& openedOutside() {
        return UIApplication::sharedApplication()->urlOpener().openedURLs();
    }

    // The store sheet presented over the navigation controller, if any.
    std::shared_ptr<SKStoreProductViewController> sheet() const {
        // The cast gives null when nothing is presented, and also when something other than a
        // store sheet is.
        return std::dynamic_pointer_cast<SKStoreProductViewController>(navigation->presentedViewController());
    }

    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<ZUVAdThemeView> banner;
};

TEST_F(AdClickRouteTest, AWebAddressOpensTheInAppPageWithTheAdsTitleAndStopsThePlayerWhenAsked) {
    for (bool stopPlay : {true, false}) {
        // A new log in each round, so that stops counts this click alone.
        PlayerNotificationLog player;
        banner->gotoAdInfo(ad(kOther), screen, stopPlay);
        advance(2);
        auto page = top<ZUVWebViewController>();
        ASSERT_TRUE(page) << stopPlay;
        EXPECT_EQ(page->title(), "广告页");
        ASSERT_TRUE(page->url());
        EXPECT_EQ(page->url()->absoluteString(), kOther);
        EXPECT_EQ(player.stops(), stopPlay ? 1 : 0);
        // Takes the page off again, so the next round starts from the same screen.
        navigation->popViewControllerAnimated(false);
        advance(1);
    }
    // Plain http too; the click is recorded once per click.
    banner->gotoAdInfo(ad("http://www.quavel.test/app/first.html"), screen, true);
    advance(2);
    EXPECT_TRUE(top<ZUVWebViewController>());
    // Two rounds of the loop and the plain http click make three.
    EXPECT_EQ(eventQueries("e3022").size(), 3u);
    EXPECT_TRUE(openedOutside().empty());
}

TEST_F(AdClickRouteTest, EveryTargetGoesWhereItsFieldsSay) {
    // Needed before the loop: partnerapp links can then open outside, while unknownapp is left
    // unregistered to show the opposite case.
    UIApplication::sharedApplication()->urlOpener().setSchemeOpenable("partnerapp", true);
    struct Case {
        const char* goUrl;
        const char* goAppleId;
        bool openFlag;
        const char* sheetItem;  // the store item shown, or null
        const char* outside;    // the URL opened outside, or null
    };
    const Case cases[] = {
        // A store page whose path names the item: the sheet, unless the ad
        // asks to open outside at once.
        {"itms-apps://itunes.apple.com/cn/app/id123456789?mt=8", "", false, "123456789", nullptr},
        {"itms-apps://itunes.apple.com/cn/app/id123456789?mt=8", "", true, nullptr,
         "itms-apps://itunes.apple.com/cn/app/id123456789?mt=8"},
        // An item id of its own wins over the link.
        {"partnerapp://open/page", "42", false, "42", nullptr},
        {"partnerapp://open/id555", "42", false, "42", nullptr},
        // No item anywhere: outside, when the system can open it.
        {"partnerapp://open/page", "", false, nullptr, "partnerapp://open/page"},
        {"unknownapp://open/page", "", false, nullptr, nullptr},
        // "/id" with letters only, or nothing after it.
        {"partnerapp://open/idabc", "", false, nullptr, "partnerapp://open/idabc"},
        {"partnerapp://open/id", "", false, nullptr, "partnerapp://open/id"},
        // The first "/id" starts the search, which ignores case.
        {"partnerapp://open/idea/ID2024", "", false, "2024", nullptr},
        // An item id that is no store item shows nothing.
        {"partnerapp://open/page", "abc", false, nullptr, nullptr},
    };
    // The list of opened URLs is not cleared between cases, so this holds the length expected so
    // far.
    std::size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goUrl) + " / " + c.goAppleId + (c.openFlag ? " / open" : ""));
        banner->gotoAdInfo(ad(c.goUrl, c.goAppleId, c.openFlag), screen, true);
        advance(1);
        auto shown = sheet();
        if (c.sheetItem) {
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->productIdentifier(), std::optional<std::string>(c.sheetItem));
            EXPECT_EQ(shown->delegate(), banner) << "the banner dismisses it";
            EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleLightContent);
            // A sheet left up would still be found by sheet() in the next case and fail it if that
            // case expects none.
            navigation->dismissViewControllerAnimated(false);
            advance(1);
        } else {
            EXPECT_FALSE(shown);
        }
        if (c.outside) {
            // The count goes up inside the check, which evaluates its arguments once. Four of the
            // ten cases come through here.
            ASSERT_EQ(openedOutside().size(), ++opened);
            EXPECT_EQ(openedOutside().back(), c.outside);
        } else {
            EXPECT_EQ(openedOutside().size(), opened);
        }
        EXPECT_EQ(navigation->topViewController(), screen) << "nothing pushed";
        EXPECT_EQ(banner->adinfo()->goUrl, c.goUrl);
    }
    // All ten clicks count, also the two that show no sheet and open nothing: the scheme the
    // system can't open and the item id "abc".
    EXPECT_EQ(eventQueries("e3022").size(), std::size(cases)) << "every click with a target counts";
}

TEST_F(AdClickRouteTest, AnAdWithoutATargetOrNoAdAtAllDoesNothing) {
    // Three ways of having nothing to open: an ad with no link or item id, a record that is no ad,
    // and null.
    banner->gotoAdInfo(ad(""), screen, true);
    banner->gotoAdInfo(ZUVViedoInfo::create(), screen, true);
    banner->gotoAdInfo(nullptr, screen, true);
    advance(1);
    // Even the first of them, a real ad record, is not kept by the banner.
    EXPECT_FALSE(banner->adinfo());
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(sheet());
    EXPECT_TRUE(openedOutside().empty());
    EXPECT_TRUE(eventQueries("e3022").empty());
    EXPECT_TRUE(UsageAnalytics::shared()->events().empty());
}

TEST_F(AdClickRouteTest, TheClickEventCarriesTheAdAndItsPlacement) {
    auto record = ad("partnerapp://x");
    record->adid = 9123;
    record->area = ZUVAdAreaTopic;
    banner->gotoAdInfo(record, screen, false);
    runUntilIdle();
    auto events = eventQueries("e3022");
    ASSERT_EQ(events.size(), 1u);
    // The ad's id travels as v and its area as pos, where ZUVAdAreaTopic gives 4.
    EXPECT_EQ(queryValue(events[0], "v"), "9123");
    EXPECT_EQ(queryValue(events[0], "pos"), "4");
    ASSERT_EQ(UsageAnalytics::shared()->events().size(), 1u);
    // The same click is reported a second time, to the usage analytics, under the event name with
    // UM in front and with the area's text as its label.
    EXPECT_EQ(UsageAnalytics::shared()->events()[0].eventId, "UMe3022");
    EXPECT_EQ(UsageAnalytics::shared()->events()[0].label, record->advArea().value_or("?"));
}

TEST_F(AdClickRouteTest, TheSheetOpensTheItemOutsideAndGoesAwayWhenTheUserIsDone) {
    banner->gotoAdInfo(ad("partnerapp://open/page", "42"), screen, true);
    // Looked at before any time passes, so the sheet can't be up yet.
    EXPECT_FALSE(sheet()) << "shown only once the item loaded";
    advance(1);
    auto shown = sheet();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->itemLabel()->text(), "商品 ID 42");

    shown->openButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(openedOutside().size(), 1u);
    // The address is built from the item id 42; the ad's own partnerapp link plays no part.
    EXPECT_EQ(openedOutside()[0], "itms-apps://itunes.apple.com/app/id42");

    // The tap reaches the banner as the sheet's delegate, and the banner takes the sheet down.
    shown->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_FALSE(sheet());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(AdClickRouteTest, WithoutAScreenTheWindowsRootPresentsTheSheet) {
    // With no item id in the ad, 31 is read from the "/id31" in its link. sheet() looks at the
    // navigation controller, so finding the sheet shows that this controller presented it.
    banner->gotoAdInfo(ad("partnerapp://open/id31"), nullptr, true);
    advance(1);
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->productIdentifier(), std::optional<std::string>("31"));

    // A web page has no navigation controller above the root to go on.
    navigation->dismissViewControllerAnimated(false);
    advance(1);
    banner->gotoAdInfo(ad(kOther), nullptr, true);
    advance(2);
    EXPECT_EQ(navigation->topViewController(), screen);
    // The web click is counted although no page opened, which makes two with the sheet's click.
    EXPECT_EQ(eventQueries("e3022").size(), 2u);
}

TEST_F(AdClickRouteTest, FeedsRouteThroughThePlayersBanner) {
    auto record = ad(kOther);
    // The shared entry takes no banner, so the ad must turn up on the one in the shared player's
    // control view and not on the fixture's. The check below compares pointers: it is the same
    // record, not a copy.
    ZUVAdThemeView::gotoAdInfoShared(record, screen, true);
    advance(2);
    EXPECT_TRUE(top<ZUVWebViewController>());
    EXPECT_EQ(ZUVPlayerView::sharedPlayerView()->controlView()->adThemeView->adinfo(), record);
}

TEST_F(AdClickRouteTest, TheBannerKeepsItsProportionAndLaysOutItsCaptionStrip) {
    EXPECT_NEAR(ZUVAdThemeView::heightLimitWidth(363), 130, 1e-4);
    // The height follows the 363 by 130 shape: 100 * 130 / 363 is 35.812673.
    EXPECT_NEAR(ZUVAdThemeView::heightLimitWidth(100), 35.812673, 1e-6);
    banner->layoutIfNeeded();
    EXPECT_EQ(banner->imageViewContent->frame(), CGRectMake(0, 0, 363, 130));
    // The strip sits on the banner's lower edge: 92 + 38 = 130.
    EXPECT_EQ(banner->maskDescView->frame(), CGRectMake(0, 92, 363, 38));
    // The caption's 16-point slot ends 5 points above the bottom; a taller
    // line stays centred on it.
    CGRect caption = banner->labelDesc->frame();
    EXPECT_EQ(caption.origin.x, 10);
    EXPECT_EQ(caption.size.width, 323);
    EXPECT_GE(caption.size.height, 16);
    // In the strip's own coordinates the slot ends at 38 - 5 = 33 and starts at 17, so its middle
    // is 25. The check is on the middle because the caption's height depends on the font.
    EXPECT_DOUBLE_EQ(CGRectGetMidY(caption), 25);
    // Starts one point after the caption's end at 10 + 323 = 333 and leaves 5 points to the right
    // edge. Its middle, 18 + 7, is 25 like the caption's.
    EXPECT_EQ(banner->imageViewTuiGuang->frame(), CGRectMake(334, 18, 24, 14));
    EXPECT_EQ(banner->imageViewTuiGuang->image()->name(), "tuiguang");
    EXPECT_EQ(banner->maskDescView->image()->name(), "adtheme_mask");
    EXPECT_EQ(banner->layer()->cornerRadius(), 2.5);
}

}  // namespace
