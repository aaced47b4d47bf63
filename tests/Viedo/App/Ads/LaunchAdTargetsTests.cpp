// Where a tapped splash ad leads: each kind's screen, nothing for an ad
// without a target, and the live room behind the sign-in gate and the room
// lookup.
#include <gtest/gtest.h>

#include <string>

#include "../Web/WebPageTestFixture.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebViewController.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"

namespace {

// Calls the manager's tap handler directly, without the splash view. What opened is read from the
// navigation stack, the toast, the window's alerts and the logged events.
class LaunchAdTargetsTest : public WebPageTestFixture {
protected:
    // The ad carries a link, a video, a topic and a member at once, so the kind alone decides
    // which is used: 1 the live room, 2 the web page, 3 the video, 4 the topic.
    static std::shared_ptr<ZUVLaunchAdInfo> ad(int32_t kind) {
        auto info = ZUVLaunchAdInfo::create();
        info->kpAdId = 31;
        info->kpAdType = kind;
        info->kpAdGoUrl = kFirst;
        info->kpAdVid = 3005;
        info->kpAdTopicId = 502;
        info->kpAdMemberid = 880;
        return info;
    }
    void tap(const std::shared_ptr<ZUVLaunchAdInfo>& info) {
        ZUVLaunchAdvManager::sharedAdManager()->showEventAdInfoToShow(info);
        // Gives the opened screen, or the room lookup and its reply, time to finish before the
        // test looks.
        advance(1);
    }
    // Called again within a test, the newest reply is the one that answers; the status test relies
    // on this to change the room's state between taps.
    void answerRoom(const Json& reply) {
        stubs->stub(RequestStubs::pathIs("/qvapi/GetYzbMemberInfo"), StubbedReply::json(reply));
    }
    // Counts from the start of the test, so the expected numbers add up over several taps. It also
    // checks in passing that each lookup asks for the ad's member.
    size_t roomLookups() {
        size_t count = 0;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/GetYzbMemberInfo") {
                ++count;
                auto pairs = queryPairs(request.url.query());
                EXPECT_EQ(queryValue(pairs, "memberid"), "880");
            }
        return count;
    }
    std::shared_ptr<ZUVAlert> shownAlert() const {
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) return alert;
        return nullptr;
    }
    bool signInCardShown() const {
        auto container = ZUVPopTool::shareInstance()->containerView();
        // The container can exist without being on screen, so a card inside it counts only while
        // the container has a window.
        if (!container || !container->window()) return false;
        for (const auto& view : container->subviews())
            if (std::dynamic_pointer_cast<ZUVLoginRegisterView>(view)) return true;
        return false;
    }
    // A visit to the room is recognised by its analytics event, not by a screen on the navigation
    // stack.
    size_t liveVisits() { return eventQueries(ZUVJumpTool::kLiveRoomEvent).size(); }
};

TEST_F(LaunchAdTargetsTest, EachKindOpensItsScreen) {
    tap(ad(2));
    auto page = top<ZUVWebViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->url());
    EXPECT_EQ(page->url()->absoluteString(), kFirst);

    tap(ad(3));
    auto play = top<ZUVPlayController>();
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->infoViedo());
    EXPECT_EQ(play->infoViedo()->vid, 3005);

    tap(ad(4));
    auto topic = top<ZUVThemeCarouselController>();
    ASSERT_TRUE(topic);
    ASSERT_TRUE(topic->infoTopic());
    EXPECT_EQ(topic->infoTopic()->tid, 502);
    // The first screen plus the web page, the player and the topic. The cases below must leave
    // this number as it is.
    EXPECT_EQ(navigation->viewControllers().size(), 4u);

    // Nothing to open: a web ad without a link, another kind, no ad.
    auto linkless = ad(2);
    linkless->kpAdGoUrl = "";
    tap(linkless);
    tap(ad(0));
    tap(ad(7));
    tap(nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 4u);

    // Something other than a navigation controller presented: nowhere to go.
    navigation->presentViewController(UIViewController::create(), false, nullptr);
    runUntilIdle();
    tap(ad(3));
    EXPECT_EQ(navigation->viewControllers().size(), 4u);
}

TEST_F(LaunchAdTargetsTest, AWebAdOpensOnlyAWebAddress) {
    // The partner's bid names any address: a local file, a script or an
    // app's scheme opens nothing and is logged by its scheme alone.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "weixin://dl/business", "no address"}) {
        SCOPED_TRACE(refused);
        auto info = ad(2);
        info->kpAdGoUrl = refused;
        tap(info);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
    // The log names the scheme, here file:, but must not repeat the rest of the address, which the
    // next check confirms by searching for part of the path.
    EXPECT_NE(loggedText().find("refused to open an address that is no web page (file:)"), std::string::npos);
    EXPECT_EQ(loggedText().find("passwd"), std::string::npos);

    auto upper = ad(2);
    // The scheme is compared without regard to case, so capitals must not turn a proper web
    // address away. The one request shows that the page really began to load.
    upper->kpAdGoUrl = "HTTPS://www.quavel.test/app/first.html";
    tap(upper);
    auto page = top<ZUVWebViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->url());
    EXPECT_EQ(ScriptedWeb::engineOf(page->wkWebView()).requests.size(), 1u);
}

TEST_F(LaunchAdTargetsTest, ALiveRoomIsLookedUpAndItsStatusDecides) {
    // Signing in first lets the tap pass straight through the gate to the lookup.
    signIn(5);
    // Here liveData is a text that itself holds JSON and has to be parsed a second time.
    answerRoom({{"errcode", 0}, {"data", {{"liveData", R"({"memberid": 880, "status": 10})"}}}});
    tap(ad(1));
    EXPECT_EQ(roomLookups(), 1u);
    auto visits = eventQueries(ZUVJumpTool::kLiveRoomEvent);
    ASSERT_EQ(visits.size(), 1u) << "status 10 opens the room";
    EXPECT_EQ(queryValue(visits[0], "route"), "A39:102_A40");
    // Opening the room also leaves an entry in the play history.
    EXPECT_EQ(ZUVDbPlayHistory::getHistoryInfosFrom(0, 10).size(), 1u);

    answerRoom({{"errcode", 0}, {"data", {{"liveData", {{"memberid", 880}, {"status", 11}}}}}});
    tap(ad(1));
    EXPECT_EQ(liveVisits(), 2u) << "an object works as well as its text";

    // Status 10 and 11 open the room. With 12 the visits stay at two and an alert explains
    // instead.
    answerRoom({{"errcode", 0}, {"data", {{"liveData", {{"memberid", 880}, {"status", 12}}}}}});
    tap(ad(1));
    EXPECT_EQ(liveVisits(), 2u);
    auto alert = shownAlert();
    ASSERT_TRUE(alert) << "any other status";
    EXPECT_EQ(alert->labelTitle()->text(), "温馨提示");
    alert->removeFromSuperview();

    // The lookup succeeded but its liveData cannot be read, which gets a different toast from the
    // refused lookup (errcode -3) below.
    answerRoom({{"errcode", 0}, {"data", {{"liveData", "not json"}}}});
    tap(ad(1));
    EXPECT_EQ(toast(), ZUVLaunchAdvManager::kLiveRoomAbnormalToast);

    answerRoom({{"errcode", -3}, {"errmsg", "no"}});
    tap(ad(1));
    EXPECT_EQ(toast(), ZUVLaunchAdvManager::kLiveRoomFailedToast);
    EXPECT_EQ(liveVisits(), 2u);
    // Five taps made five lookups: the room's status is asked for afresh and an earlier answer is
    // not reused.
    EXPECT_EQ(roomLookups(), 5u);
}

// The lookup must not go out while nobody is signed in; the tap shows the sign-in card and the
// route waits for the outcome.
TEST_F(LaunchAdTargetsTest, SignedOutTheRoomWaitsForASuccessfulSignIn) {
    answerRoom({{"errcode", 0}, {"data", {{"liveData", {{"memberid", 880}, {"status", 10}}}}}});
    tap(ad(1));
    EXPECT_TRUE(signInCardShown());
    EXPECT_EQ(roomLookups(), 0u);

    // A cancelled sign-in ends the route.
    PostNotification(ZUVLoginService::kLoginCancelNotification);
    // The later sign-in succeeds, but the cancelled route must no longer be listening, or the room
    // would open long after the user gave up.
    signIn(5);
    PostNotification(ZUVLoginService::kLoginSuccessNotification);
    advance(1);
    EXPECT_EQ(roomLookups(), 0u);

    // The steps above left the account signed in, so it is signed out again to bring the next tap
    // back to the gate.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    tap(ad(1));
    signIn(5);
    PostNotification(ZUVLoginService::kLoginSuccessNotification);
    advance(1);
    EXPECT_EQ(roomLookups(), 1u);
    EXPECT_EQ(liveVisits(), 1u);
    // A second success must not repeat the lookup, so the route has to stop observing once it has
    // gone on.
    PostNotification(ZUVLoginService::kLoginSuccessNotification);
    advance(1);
    EXPECT_EQ(roomLookups(), 1u) << "observed once";
}

}  // namespace
