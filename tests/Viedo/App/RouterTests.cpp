// The router: the screens it opens, the one-shot analytics route, the
// snatch record's and the live room's rules.
#include <gtest/gtest.h>

#include "App/Push/ZUVPushMessage.h"
#include "App/Router/ZUVJumpTool.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "LivePartnerKit.h"
#include "LivePartnerRoomController.h"
#include "LivePartnerSettings.h"
#include "RouterTestFixture.h"
#include "UI/Account/ZUVLoginController.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/Live/ZUVRevadudJinCoinTradeController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"

namespace {

// Calls the router and then lets time pass, because a screen is looked for on the navigation stack
// only after its opening has had time to run. History rows, analytics events and the toast show
// the effects that leave no screen behind.
class RouterTest : public RouterTestFixture {
protected:
    std::shared_ptr<ZUVJumpTool> router() { return ZUVJumpTool::shareInstance(); }

    // The sign-in page when it is presented over the navigation controller.
    std::shared_ptr<ZUVLoginController> presentedSignIn() const {
        // Null unless the presented controller is a navigation controller holding exactly one
        // screen and that screen is the sign-in page, so a page presented bare or with others on
        // its stack does not count.
        auto presented = std::dynamic_pointer_cast<ZUVBaseNavigationController>(navigation->presentedViewController());
        if (!presented || presented->viewControllers().size() != 1) return nullptr;
        return std::dynamic_pointer_cast<ZUVLoginController>(presented->viewControllers().front());
    }

    // User 5 signed in, with the partner's data the sign-in fetches, signed
    // with the kit's key; answers that data.
    LivePartnerUser signInWithPartnerData() {
        // The key goes into the settings first, and the user is then signed with that same key, so
        // the check made when a room opens succeeds. The signature is filled in last because it is
        // computed from the finished record.
        setSetting(SettingsKey::livePartnerSignKey, "router-test-key");
        signIn(5);
        LivePartnerUser user{"dev-live-5", "", "1", "", "五号", ""};
        user.sign = user.signWith("router-test-key");
        ZUVDataManager::sharedDataManager()->setOneLiveSignInfo(
            ZUVOneLiveSignInfo::recordFromDictionary(user.toJson()));
        return user;
    }

    // Counts at most 100 rows from the start of the history, far more than a test here writes.
    size_t liveHistoryRows() const { return ZUVDbPlayHistory::getHistoryInfosFrom(0, 100).size(); }
};

// Follows the pending route through three openings: the first play screen takes "R_A1" and clears
// it, the second finds none and gets an empty text, and the topic page takes the newly set "R_T".
TEST_F(RouterTest, ARouteGoesWithTheNextPlayScreenOrTopicPageOnly) {
    router()->setRoute("R_A1");
    router()->jumpToVideoDetailVideoId(navigation, 901);
    advance(1);
    auto play = top<ZUVPlayController>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->route, "R_A1");
    ASSERT_TRUE(play->infoViedo());
    EXPECT_EQ(play->infoViedo()->vid, 901);
    EXPECT_FALSE(router()->route()) << "used once";

    auto video = ZUVViedoInfo::create();
    video->vid = 902;
    router()->jumpToVideoDetailVideoInfo(navigation, video);
    advance(1);
    auto second = top<ZUVPlayController>();
    ASSERT_TRUE(second);
    // The second opening must add a screen of its own; reusing the first would leave its old route
    // in view.
    EXPECT_NE(second, play);
    EXPECT_EQ(second->infoViedo(), video) << "the whole record is handed on";
    EXPECT_EQ(second->route, "") << "no pending route";

    router()->setRoute("R_T");
    router()->jumpToTopicDetail(navigation, 15);
    advance(1);
    auto topic = top<ZUVThemeCarouselController>();
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->route, "R_T");
    ASSERT_TRUE(topic->infoTopic());
    EXPECT_EQ(topic->infoTopic()->tid, 15);
    EXPECT_FALSE(router()->route());
    // The root, two play screens and the topic page: nothing was replaced or popped on the way.
    EXPECT_EQ(navigation->viewControllers().size(), 4u);
}

// The person's centre is given its own route as an argument, and the other two calls take none. A
// pending route must survive all three, still waiting for a play screen or topic page.
TEST_F(RouterTest, OthersRoutesLeaveThePendingRouteAlone) {
    router()->setRoute("R_kept");
    auto person = ZUVPersonInfo::otherInfoUid(8, "", "n");
    router()->jumpToUserCenter(navigation, person, Value("R_user"));
    router()->jumpToUserAddressView();
    router()->jumpToNextController(UIViewController::create(), true);
    advance(1);
    EXPECT_EQ(router()->route(), std::optional<std::string>("R_kept"));
}

// The rule needs both conditions, a matching uid and a signed-in state. Person 7 is refused while
// user 7 is signed in and opened once the state is signed out, though the stored user is the same.
TEST_F(RouterTest, OnesOwnCentreOpensNothingWhileSignedIn) {
    auto me = ZUVPersonInfo::otherInfoUid(7, "", "me");
    signIn(7);
    EXPECT_EQ(router()->jumpToUserCenter(navigation, me, Value("R")), nullptr);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Someone else, with a route that is a number: no route.
    auto other = ZUVPersonInfo::otherInfoUid(9, "", "other");
    // A route counts only when it is text, so the number 42 leaves the screen's route empty
    // instead of becoming "42".
    auto opened = router()->jumpToUserCenter(navigation, other, Value(42));
    advance(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(top<ZUVOtherCenterController>(), opened);
    EXPECT_EQ(opened->userInfo(), other);
    EXPECT_EQ(opened->route, "");

    // Signed out, the same person is just another user.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    auto mine = router()->jumpToUserCenter(navigation, me, Value("R_me"));
    advance(1);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->route, "R_me");
    // The root, the other person's centre and one's own; the refused first call added nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

TEST_F(RouterTest, TheSignInPageIsPresentedInANavigationControllerOfItsOwn) {
    router()->jumpToLoginViewByController(navigation, Value("ignored"));
    advance(1);
    EXPECT_TRUE(presentedSignIn());
}

TEST_F(RouterTest, TheSnatchRecordOpensOnlyForTheSignedInWinner) {
    // Another user's id: the toast, and nothing else, even while signed in.
    signIn(41);
    // With no controller given, the router uses the window's. User 41 is signed in and 42 is asked
    // for, so the ids differ and only the toast may appear.
    router()->jumpToMyDuobao(nullptr, 42);
    // The toast is read after a tenth of a second, while it is still up. The five seconds that
    // follow give a delayed opening time to show itself before the stack is checked.
    advance(0.1);
    EXPECT_EQ(toast(), ZUVJumpTool::kNotTheWinnerToast);
    advance(5);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(navigation->presentedViewController());

    // The winner: the record on the window's navigation controller.
    router()->jumpToMyDuobao(nullptr, 41);
    advance(1);
    auto record = top<ZUVMySnatchTreasureController>();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isPush);

    // Known but signed out: the sign-in page.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    // Signing out changes only the state; user 41 remains the stored user. The id therefore
    // matches, and it is the state that leads to the sign-in page instead of the record.
    router()->jumpToMyDuobao(navigation, 41);
    advance(1);
    EXPECT_TRUE(presentedSignIn());
}

TEST_F(RouterTest, ALiveRoomVisitIsRecordedOnlyWhileSignedIn) {
    const Json room = {{"memberid", 3001}, {"nickname", "主播"}, {"avatar", "a.png"}, {"online", 12},
                       {"title", "晚间"},   {"covers", "c.png"}};
    // Signed out, the visit ends at the sign-in page: no history row and no event, so the counts
    // after signing in start from zero.
    router()->jumpToYiLiveRoomWithInfo(room, navigation, Value("R_ad"));
    advance(1);
    EXPECT_TRUE(presentedSignIn());
    EXPECT_EQ(liveHistoryRows(), 0u);
    EXPECT_TRUE(eventQueries(ZUVJumpTool::kLiveRoomEvent).empty());
    // Removed without animation so that the later check for a presented page speaks only of the
    // second visit.
    navigation->dismissViewControllerAnimated(false);

    signIn(5);
    router()->jumpToYiLiveRoomWithInfo(room, navigation, Value("R_ad"));
    runUntilIdle();
    auto rows = ZUVDbPlayHistory::getHistoryInfosFrom(0, 10);
    ASSERT_EQ(rows.size(), 1u);
    // The history row keeps the room's member id in the field that holds a video's id for other
    // entries; the type tells the two apart.
    EXPECT_EQ(rows[0]->vid, 3001);
    EXPECT_EQ(rows[0]->type, 1) << "a live entry";
    auto events = eventQueries(ZUVJumpTool::kLiveRoomEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(queryValue(events[0], "pos"), "A40");
    // The caller's route and the position are joined with an underscore: "R_ad" and "A40" give
    // "R_ad_A40".
    EXPECT_EQ(queryValue(events[0], "route"), "R_ad_A40");
    EXPECT_FALSE(hasKey(events[0], "v"));
    EXPECT_FALSE(navigation->presentedViewController()) << "the room itself is the partner's";
    auto roomScreen = top<LivePartnerRoomController>();
    ASSERT_TRUE(roomScreen) << "the partner's kit opens it";
    // The room's data holds the id as the number 3001, and the kit receives it as text.
    EXPECT_EQ(roomScreen->room().memberid, "3001");
    EXPECT_TRUE(roomScreen->isGuest()) << "no partner data fetched: a guest";

    // Without a text route the event goes without one.
    router()->jumpToYiLiveRoomWithInfo(room, navigation, Value(7));
    runUntilIdle();
    events = eventQueries(ZUVJumpTool::kLiveRoomEvent);
    // The event list is cumulative, so the second visit is the element at index 1. It is counted
    // like the first, but the number 7 is not text and the "route" key is left out entirely.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(hasKey(events[1], "route"));
}

// Opens the same room twice with the same user, changing only the signature. The stored key stays
// "router-test-key", so data signed with it gives a signed-in visitor and data signed with another
// key gives a guest.
TEST_F(RouterTest, TheKitSignsInWithThePartnersDataOnlyWhenItsSignHolds) {
    LivePartnerUser user = signInWithPartnerData();
    router()->jumpToYiLiveRoomWithInfo({{"memberid", 880001}, {"status", 10}}, navigation, Value());
    advance(1);
    ASSERT_TRUE(top<LivePartnerRoomController>());
    EXPECT_FALSE(top<LivePartnerRoomController>()->isGuest());
    EXPECT_EQ(LivePartnerKit::shared()->user()->xuid, "dev-live-5");

    // The whole record is handed over again because the data manager holds a record built from the
    // user's JSON, not this local. The second opening must also end the kit's earlier sign-in, or
    // the old user would carry over.
    user.sign = user.signWith("another-key");
    ZUVDataManager::sharedDataManager()->setOneLiveSignInfo(ZUVOneLiveSignInfo::recordFromDictionary(user.toJson()));
    router()->jumpToYiLiveRoomWithInfo({{"memberid", 880001}, {"status", 10}}, navigation, Value());
    advance(1);
    EXPECT_TRUE(top<LivePartnerRoomController>()->isGuest());
    EXPECT_FALSE(LivePartnerKit::shared()->isSignedIn());
}

TEST_F(RouterTest, ARoomOpenedBeforeTheLivePageHasWorkingButtons) {
    signInWithPartnerData();
    // A precondition: with a host already set, the room's buttons would not show that opening the
    // room supplies one.
    ASSERT_FALSE(LivePartnerKit::shared()->host()) << "no live page yet";
    std::vector<std::string> follows;
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/YzbUnFollowUser"), [&](const URLRequest& request) {
        // The body is stored before the answer is chosen, so the size is 1 during the first
        // request, which succeeds, and larger for later ones, which are refused with -1.
        follows.push_back(request.body.readAll().value_or(""));
        return StubbedReply::json(Json{{"errcode", follows.size() == 1 ? 0 : -1}});
    });

    router()->jumpToYiLiveRoomWithInfo({{"memberid", 880001}, {"nickname", "小鹿"}, {"status", 11}, {"isfocus", 1}},
                                       navigation, Value());
    advance(1);
    auto roomScreen = top<LivePartnerRoomController>();
    ASSERT_TRUE(roomScreen);
    EXPECT_TRUE(LivePartnerKit::shared()->host()) << "the stand-in host answers the room";
    // The followed state comes from "isfocus" being 1 in the room's data, so the first tap is an
    // unfollow.
    EXPECT_TRUE(roomScreen->isFollowed());

    // The follow button unfollows through the server; a refusal puts it back.
    roomScreen->followTapped();
    runUntilIdle();
    ASSERT_EQ(follows.size(), 1u);
    EXPECT_EQ(Json::parse(follows[0])["memberid"], 880001);
    EXPECT_EQ(Json::parse(follows[0])["nickname"], "小鹿");
    EXPECT_FALSE(roomScreen->isFollowed());
    EXPECT_EQ(toast(), "已取消关注");
    // The successful first tap left the room unfollowed. Setting it back by hand makes the second
    // tap an unfollow as well, this time the refused one, after which the button must read
    // followed again.
    roomScreen->setFollowed(true);
    roomScreen->followTapped();
    runUntilIdle();
    EXPECT_EQ(follows.size(), 2u);
    EXPECT_TRUE(roomScreen->isFollowed());
    EXPECT_EQ(toast(), "取消关注失败");

    // The gold-coin button opens the exchange page over the room.
    for (const char* key : {"/qvapi/GetUserCoins", "/qvapi/YzbExchangeCoinList"})
        stubs->stub(RequestStubs::pathIs(key), StubbedReply::json(Json{{"errcode", -1}, {"errmsg", "busy"}}));
    roomScreen->goldCoinTapped();
    advance(1);
    // The page is found on the fixture's navigation controller, the same stack that holds the
    // room.
    EXPECT_TRUE(top<ZUVRevadudJinCoinTradeController>());
}

// Three inputs give three outcomes. A JSON object is ignored altogether, text that does not parse
// is counted as a visit but writes no history, and text holding a valid room does both.
TEST_F(RouterTest, APushedLiveRoomIsJsonTextOrNothing) {
    signIn(5);
    router()->jumpToYizbLiveRoom(navigation, Json({{"memberid", 1}}));
    runUntilIdle();
    EXPECT_TRUE(eventQueries(ZUVJumpTool::kLiveRoomEvent).empty()) << "not a text: nothing";

    // This is a valid JSON string whose content is broken, so it passes the check for text and
    // fails only when that text is parsed.
    router()->jumpToYizbLiveRoom(navigation, Json("{not json"));
    runUntilIdle();
    EXPECT_EQ(liveHistoryRows(), 0u);
    EXPECT_EQ(eventQueries(ZUVJumpTool::kLiveRoomEvent).size(), 1u) << "the visit is still counted";

    router()->jumpToYizbLiveRoom(navigation, Json(R"({"memberid": 77, "nickname": "n"})"));
    runUntilIdle();
    EXPECT_EQ(liveHistoryRows(), 1u);
    auto events = eventQueries(ZUVJumpTool::kLiveRoomEvent);
    // One event from the broken text and one from the valid room. A pushed room has no route to
    // pass on, so the key is absent.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(hasKey(events[1], "route"));
}

// The flag chooses the way of opening: true pushes, false presents. A null controller is accepted
// and changes nothing.
TEST_F(RouterTest, NextControllerIsPushedOrPresentedOnTheWindowsNavigationController) {
    router()->jumpToNextController(nullptr, true);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    auto pushed = UIViewController::create();
    router()->jumpToNextController(pushed, true);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), pushed);

    auto presented = UIViewController::create();
    router()->jumpToNextController(presented, false);
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), presented);

    // The previous screen is still presented here. The address page goes on the navigation stack
    // all the same, which is where the lookup of the top screen reads it.
    router()->jumpToUserAddressView();
    advance(1);
    EXPECT_TRUE(top<ZUVUserAddressController>());
}

TEST_F(RouterTest, DuringTheLaunchNoRouteOpensAnything) {
    // A plain root stands in the window, so the router finds no navigation controller. The fixture
    // still holds the old one, and its stack staying at one screen shows that no call reached it.
    window->setRootViewController(UIViewController::create());
    EXPECT_EQ(ZUVJumpTool::getCurrentNaviVc(), nullptr);
    signIn(41);
    router()->setRoute("R");
    // With no controller to push on, the video opens nothing, yet the call consumes the pending
    // route, so it cannot attach itself to a later screen.
    router()->jumpToVideoDetailVideoId(ZUVJumpTool::getCurrentNaviVc(), 1);
    router()->jumpToMyDuobao(nullptr, 41);
    router()->jumpToUserAddressView();
    router()->jumpToNextController(UIViewController::create(), true);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(router()->route()) << "the route is spent all the same";
}

TEST_F(RouterTest, PushMessagesOpenTheirScreensOnTheWindowsNavigationController) {
    signIn(41);
    // Set once before four messages; the play screen opened by the first one takes it.
    router()->setRoute("R_push");
    ZUVPushMessage::openPage({{"page_key", 1}, {"data", {{"vid", "901"}}}});
    advance(1);
    auto play = top<ZUVPlayController>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo()->vid, 901);
    EXPECT_EQ(play->route, "R_push");

    ZUVPushMessage::openPage({{"page_key", 2}, {"data", {{"tid", 15}}}});
    advance(1);
    ASSERT_TRUE(top<ZUVThemeCarouselController>());
    EXPECT_EQ(top<ZUVThemeCarouselController>()->infoTopic()->tid, 15);

    // The live room and the win record are opened back to back with no time between them. Both
    // must still reach the stack in order, the record on top and the room beneath it.
    ZUVPushMessage::openPage({{"page_key", 3}, {"data", {{"liveData", R"({"memberid": 3001})"}}}});
    ZUVPushMessage::openPage({{"page_key", 4}, {"data", {{"uid", 41}}}});
    advance(1);
    EXPECT_TRUE(top<ZUVMySnatchTreasureController>());
    EXPECT_EQ(liveHistoryRows(), 1u);
    EXPECT_EQ(eventQueries(ZUVJumpTool::kLiveRoomEvent).size(), 2u) << "the topic page's visit and the live room's";

    // Uid 40 is not the signed-in 41, so the message ends in the toast and the stack keeps its
    // five screens.
    ZUVPushMessage::openPage({{"page_key", 4}, {"data", {{"uid", 40}}}});
    advance(0.1);
    EXPECT_EQ(toast(), ZUVJumpTool::kNotTheWinnerToast);
    EXPECT_EQ(navigation->viewControllers().size(), 5u) << "the root, play, topic, the partner's room and the record";
}

}  // namespace
