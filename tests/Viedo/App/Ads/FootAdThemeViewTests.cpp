// The promoted footer of the recommend page's category sections: what each
// kind of item shows, where a tap leads, and the live-room look-up.
#include <gtest/gtest.h>

#include <string>

#include "../Web/WebPageTestFixture.h"
#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVCollectionFootAdThemeView.h"
#include "App/Router/ZUVJumpTool.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UIImageView+ImageLoading.h"
#include "UIWindow.h"
#include "UsageAnalytics.h"

namespace {

// Places the footer on a screen of the navigation stack, as a tap opens its target above the
// screen the footer is on. The tests set an item, call gotoAdEvent() in place of a tap, let time
// pass, and then look at the top screen and the events sent.
class FootAdThemeViewTest : public WebPageTestFixture {
protected:
    static constexpr const char* kLookupPath = "/qvapi/GetYzbMemberInfo";

    void SetUp() override {
        WebPageTestFixture::SetUp();
        screen = UIViewController::create();
        navigation->pushViewController(screen, false);
        // The height comes from heightForFoot(), so the layout test measures the footer at the
        // size it asks for itself.
        foot = ZUVCollectionFootAdThemeView::create(
            CGRectMake(0, 100, 375, ZUVCollectionFootAdThemeView::heightForFoot()));
        screen->view()->addSubview(foot);
        // Pictures are not what these tests look at.
        stubs->stub(RequestStubs::urlStartsWith("https://img.quavel.test/"), StubbedReply::bytes("", "image/jpeg", 404));
    }

    // Fills the fields of every kind at once, so the type alone decides what is shown and opened.
    // The y comes back in the click event's position: 3 gives "A01:3".
    static std::shared_ptr<ZUVRollModel> item(uint64_t type, int64_t y = 3) {
        auto roll = ZUVRollModel::create();
        roll->type = type;
        roll->y = y;
        roll->desc = "说明";
        roll->imgUrl = "https://img.quavel.test/roll.jpg";
        roll->tid = 15;
        roll->name = "话题";
        roll->vid = 3005;
        roll->memberid = "88001";
        return roll;
    }

    static std::shared_ptr<ZUVAdInfo> ad() {
        auto record = ZUVAdInfo::create();
        record->adid = 9002;
        record->area = ZUVAdAreaBetweenCategories;
        record->title = "推广标题";
        record->showUrl = "https://img.quavel.test/ad.jpg";
        record->goUrl = kOther;
        return record;
    }

    // Called again within one test to change the answer; the tests count on the latest stub being
    // the one that replies.
    void stubLookup(const Json& reply) {
        stubs->stub(RequestStubs::pathIs(kLookupPath), StubbedReply::json(reply));
    }

    // Relies on createHud() handing back the HUD already in use. The title is compared as well, so
    // a HUD showing some other text does not pass for the look-up.
    static bool loadingShown() {
        auto hud = ZUVProgressHUD::createHud();
        return hud->superview() && hud->title() == ZUVCollectionFootAdThemeView::kLookupStatus;
    }

    // Reads the image's name without a null check, so an item that sets a badge has to be given to
    // the footer first.
    std::string badge() const { return foot->adThemeView->imageViewTuiGuang->image()->name(); }
    std::string caption() const { return foot->adThemeView->labelDesc->text(); }
    // Gives the address asked for, not a loaded picture: the image host answers 404 in this
    // fixture. With no address set the result is empty.
    std::string picture() const {
        auto url = UIImageView_ImageLoading::imageURL(foot->adThemeView->imageViewContent);
        return url ? url->absoluteString() : "";
    }

    // Looks through the direct subviews of the key window, and returns null when there is no such
    // window or no alert in it.
    static std::shared_ptr<ZUVAlert> alertOnScreen() {
        auto window = UIApplication::sharedApplication()->keyWindow();
        for (const auto& view : window ? window->subviews() : std::vector<UIViewPtr>{})
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) return alert;
        return nullptr;
    }

    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<ZUVCollectionFootAdThemeView> foot;
};

// The banner is 375 - 2 * 6 = 363 wide. It starts at 10 and is 130 high, so it ends at 140 and
// leaves 10 points below it, the last 0.5 of them being the bottom line.
TEST_F(FootAdThemeViewTest, TheFooterIsTheBannerBetweenTwoHairLines) {
    EXPECT_NEAR(ZUVCollectionFootAdThemeView::heightForFoot(), 150.0, 1e-4) << "363 wide on a 375-point screen";
    // Frames are set during layout, so this has to run before they are read.
    foot->layoutIfNeeded();
    EXPECT_EQ(foot->adThemeView->frame().origin, CGPointMake(6, 10));
    EXPECT_NEAR(foot->adThemeView->frame().size.width, 363, 1e-9);
    EXPECT_NEAR(foot->adThemeView->frame().size.height, 130, 1e-4);
    EXPECT_NEAR(CGRectGetMaxY(foot->lineViewBottom->frame()), foot->bounds().size.height, 1e-9);
    EXPECT_EQ(foot->lineViewBottom->frame().size.height, 0.5);
}

// One footer takes all the items in turn, as a reused view would, so each must replace what the
// one before it left.
TEST_F(FootAdThemeViewTest, EachKindOfItemShowsItsBadgeCaptionAndPicture) {
    struct Case {
        uint64_t type;
        const char* badge;
    };
    for (const Case& c : {Case{ZUVRollTypeTopic, "adtheme_theme"}, Case{ZUVRollTypeVideo, "adtheme_video"},
                          Case{ZUVRollTypeLiveRoom, "adtheme_live"}}) {
        foot->setInfo(item(c.type));
        EXPECT_EQ(badge(), c.badge);
        EXPECT_EQ(caption(), "说明");
        EXPECT_EQ(picture(), "https://img.quavel.test/roll.jpg");
    }
    auto nullCaption = item(ZUVRollTypeVideo);
    // The text "<null>" stands for a missing caption and must not reach the label.
    nullCaption->desc = "<null>";
    foot->setInfo(nullCaption);
    EXPECT_EQ(caption(), "");

    // An ad shows its own title and picture, and counts as shown once.
    auto adItem = item(ZUVRollTypeAdWebPage);
    adItem->adInfo = ad();
    foot->setInfo(adItem);
    // The same item is set twice, as happens when a view is shown again. The ad's isReport mark
    // keeps the second time from sending another e3023.
    foot->setInfo(adItem);
    EXPECT_EQ(badge(), "tuiguang");
    EXPECT_EQ(caption(), "推广标题");
    EXPECT_EQ(picture(), "https://img.quavel.test/ad.jpg");
    runUntilIdle();
    EXPECT_TRUE(adItem->adInfo->isReport);
    EXPECT_EQ(eventQueries("e3023").size(), 1u);

    // An unknown kind, or anything but an item, leaves what is shown.
    foot->setInfo(item(9));
    foot->setInfo(ZUVHomeTopicModel::create());
    EXPECT_EQ(badge(), "tuiguang");
    EXPECT_EQ(caption(), "推广标题");
    // The type is 9, not the ad's: an item of unknown kind replaces the stored one without
    // touching the picture, while the topic model, being no item, replaces nothing.
    EXPECT_EQ(foot->info()->type, 9u) << "the item itself is kept";
}

TEST_F(FootAdThemeViewTest, ATopicOrAVideoOpensItsScreenAndIsCounted) {
    foot->setInfo(item(ZUVRollTypeTopic, 3));
    foot->gotoAdEvent();
    // Gives the push and the event time to finish before the top screen is read.
    advance(1);
    auto topic = top<ZUVThemeCarouselController>();
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->infoTopic()->tid, 15);
    EXPECT_EQ(topic->infoTopic()->name, "话题");
    // Returns to the footer's screen without animation, so the second tap starts from the same
    // place as the first.
    navigation->popViewControllerAnimated(false);

    foot->setInfo(item(ZUVRollTypeVideo, 2));
    foot->gotoAdEvent();
    advance(1);
    auto play = top<ZUVPlayController>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo()->vid, 3005);

    // Both taps are counted under the same code. The position ends in the item's y, and custom_dim
    // tells the kinds apart: a topic adds its tid, as in "A09#15", while a video sends a plain
    // "A10".
    auto events = eventQueries("e3001");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(queryValue(events[0], "pos"), "A01:3");
    EXPECT_EQ(queryValue(events[0], "route"), "A01:3");
    EXPECT_FALSE(hasKey(events[0], "v"));
    EXPECT_EQ(Json::parse(queryValue(events[0], "custom_dim")), Json({{"s0002", "A09#15"}}));
    EXPECT_EQ(queryValue(events[1], "pos"), "A01:2");
    EXPECT_EQ(Json::parse(queryValue(events[1], "custom_dim")), Json({{"s0002", "A10"}}));
}

// An ad is counted by its own click event, e3022. Sending e3001 as well would count the same tap
// twice.
TEST_F(FootAdThemeViewTest, AnAdTakesTheClickRouteFromTheFootersScreenWithoutAPageEvent) {
    auto adItem = item(ZUVRollTypeAdWebPage);
    adItem->adInfo = ad();
    foot->setInfo(adItem);
    foot->gotoAdEvent();
    advance(2);
    auto page = top<ZUVWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "推广标题");
    // The banner inside the footer must hold the very record of the item, not a copy, so that
    // marks set on one are seen on the other.
    EXPECT_EQ(foot->adThemeView->adinfo(), adItem->adInfo);
    EXPECT_EQ(eventQueries("e3022").size(), 1u);
    EXPECT_TRUE(eventQueries("e3001").empty());
}

TEST_F(FootAdThemeViewTest, ALiveRoomWhileSignedOutAsksForAnAccountAndSendsNothing) {
    // The reply would open the room if it were asked for, so the missing request shows that the
    // sign-in check comes before the look-up.
    stubLookup({{"errcode", 0}, {"data", {{"liveData", {{"status", 10}}}}}});
    foot->setInfo(item(ZUVRollTypeLiveRoom));
    foot->gotoAdEvent();
    advance(1);
    auto popUp = ZUVPopTool::shareInstance()->containerView();
    ASSERT_TRUE(popUp);
    bool cardShown = false;
    for (const auto& view : popUp->subviews())
        cardShown |= std::dynamic_pointer_cast<ZUVLoginRegisterView>(view) != nullptr;
    EXPECT_TRUE(cardShown) << "the sign-in card is up";
    // The pop-up tool is a shared instance, so the card is taken down here and does not stay up
    // after the test's checks.
    ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
    EXPECT_EQ(requestsTo(kLookupPath), 0u);
    EXPECT_TRUE(eventQueries("e3001").empty());
}

// Status 10 and status 11 both open the room. The first reply carries liveData as an object; the
// second carries it as a string holding JSON text, with the status a string as well, and both
// forms have to be read.
TEST_F(FootAdThemeViewTest, ALiveRoomLookUpOpensTheRoomOnAirOrInReplay) {
    signIn(5);
    for (const Json& liveData : {Json({{"status", 10}, {"memberid", 88001}}),
                                 Json(R"({"status": "11", "memberid": 88001})")}) {
        stubLookup({{"errcode", 0}, {"data", {{"liveData", liveData}}}});
        foot->setInfo(item(ZUVRollTypeLiveRoom, 4));
        foot->gotoAdEvent();
        // Checked before the queue runs: the loading sign goes up within the tap itself and comes
        // down once the reply has been handled.
        EXPECT_TRUE(loadingShown());
        runUntilIdle();
        EXPECT_FALSE(loadingShown());
    }
    // The partner's room itself is not ours: the router records the visit.
    EXPECT_EQ(ZUVDbPlayHistory::getHistoryInfosFrom(0, 10).size(), 1u);
    // Two visits are counted but the history holds one entry, since both lead to the same room.
    // The route joins the footer's position to the router's own part: "A01:4" and "A40".
    auto visits = eventQueries(ZUVJumpTool::kLiveRoomEvent);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(queryValue(visits[0], "route"), "A01:4_A40");

    auto lookups = stubs->requests();
    std::size_t sent = 0;
    for (const auto& request : lookups)
        if (request.url.path() == kLookupPath) {
            ++sent;
            // The member id sent is the one of the item, as the look-up starts before any reply
            // could supply it.
            EXPECT_NE(request.url.query().find("memberid=88001"), std::string::npos) << request.url.query();
        }
    EXPECT_EQ(sent, 2u);
    auto events = eventQueries("e3001");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Json::parse(queryValue(events[0], "custom_dim")), Json({{"s0002", "A26"}}));
}

TEST_F(FootAdThemeViewTest, ALiveRoomThatCannotBeOpenedEndsInAnAlertOrAToast) {
    signIn(5);
    foot->setInfo(item(ZUVRollTypeLiveRoom));

    // Status 12 is neither 10 nor 11: the look-up itself succeeds, so the user gets an alert about
    // the room and not one of the failure toasts.
    stubLookup({{"errcode", 0}, {"data", {{"liveData", {{"status", 12}}}}}});
    foot->gotoAdEvent();
    runUntilIdle();
    auto alert = alertOnScreen();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), std::optional<std::string>("温馨提示"));
    EXPECT_EQ(alert->message(), std::optional<std::string>("查看该主播信息异常,稍后重试"));
    // Taken away by hand so that the last check of the test can tell whether one of the failing
    // replies raised an alert.
    alert->removeFromSuperview();

    struct Case {
        Json reply;
        const char* toast;
    };
    // The replies fail one step later or earlier each: an error code, no liveData, text that does
    // not parse, a number, and data that is no object. The first shows the fixed failure text and
    // not the server's "no".
    const Case cases[] = {
        {{{"errcode", -3}, {"errmsg", "no"}}, ZUVCollectionFootAdThemeView::kLookupFailed},
        {{{"errcode", 0}, {"data", {{"other", 1}}}}, ZUVCollectionFootAdThemeView::kLookupBroken},
        {{{"errcode", 0}, {"data", {{"liveData", "{not json"}}}}, ZUVCollectionFootAdThemeView::kLookupBroken},
        {{{"errcode", 0}, {"data", {{"liveData", 10}}}}, ZUVCollectionFootAdThemeView::kLookupBroken},
        {{{"errcode", 0}, {"data", "text"}}, ZUVCollectionFootAdThemeView::kLookupBroken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        stubLookup(c.reply);
        foot->gotoAdEvent();
        runUntilIdle();
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(toast(), c.toast);
        // Waits for the toast to go. Four of the cases expect the same text, so one left over
        // could pass for the next.
        advance(3);
    }
    EXPECT_TRUE(ZUVDbPlayHistory::getHistoryInfosFrom(0, 10).empty());
    EXPECT_FALSE(alertOnScreen());
}

}  // namespace
