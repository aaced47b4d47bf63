// The live page against a real server on 127.0.0.1: the three lists of a
// refresh shown together, signed out without followed anchors, the
// load-failed view and its retry, rooms kept through failures, paging, the
// 3-minute entry rule, room and carousel taps with their records, the
// partner kit's callbacks, and the strip following sign-in and sign-out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/Web/ZUVWebViewController.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "FindView.h"
#include "LivePageTest.h"
#include "LivePartnerKit.h"
#include "JsonValue.h"
#include "LivePartnerRoomController.h"
#include "LivePartnerSettings.h"
#include "LivePartnerUser.h"
#include "NSNotificationCenter.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ScriptedWeb.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/Live/Views/ZUVLiveHeaderView.h"
#include "UI/Live/ZUVLiveFollowController.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UI/Live/ZUVRevadudJinCoinTradeController.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIScrollView+Refresh.h"
#include "UsageAnalytics.h"

namespace {

// The token below ends in the same number, and the page's requests are made for this viewer.
constexpr int64_t kViewer = 4242;

// Runs the page in a real window against the loopback server. A test sets the replies, opens the
// page and then checks three things: the model's lists, the views on screen and the requests the
// server received.
class LivePageTests : public LivePageTest {
protected:
    void SetUp() override {
        LivePageTest::SetUp();
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    }
    // Lets go of the navigation controller and the page, the two references through which this
    // fixture keeps the page alive.
    void releasePages() override {
        navigation = nullptr;
        page = nullptr;
    }

    // Has to come before openPage when a test wants followed anchors in the first load, because a
    // signed-out page does not ask for them.
    static void signIn() {
        ZUVLoginToken::setLoginToken("tok-4242", kViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kViewer;
        ZUVPersonInfo::setMyself(myself);
    }
    // A standing reply: it serves repeated requests until another call for the same key replaces
    // it. Tests use that to change what the next refresh finds.
    void answer(const std::string& key, const std::string& body, const std::string& method = "GET") {
        server.replyJson(method, "/qvapi/" + key, body);
    }
    // Serves a single GET, after which the standing reply applies again. That lets a test fail one
    // refresh without setting the good answer anew.
    void answerOnce(const std::string& key, int status, const std::string& body) {
        LoopbackServer::Reply reply;
        reply.status = status;
        reply.headers.set("Content-Type", "application/json");
        reply.body = body;
        server.replyOnce("GET", "/qvapi/" + key, reply);
    }
    // The standing answers: `count` rooms, two carousel items and three
    // followed anchors out of order.
    void answerAll(int count = 4) {
        answer("GetHotLiveVideo", roomsReply(rooms(880001, count)));
        answer("GetLiveRollList", rollReply({rollItem(1, {{"tid", 12}, {"name", "手工"}}), rollItem(4, {{"memberid", "880009"}})}));
        answer("YzbFollowList", followsReply({anchor(990001, 0), anchor(990002, 11), anchor(990003, 10)}));
    }

    // The window is laid out before the load starts, so the page has its size when the replies
    // arrive. The load goes through the entry method with the three-minute rule, as when a user
    // comes to the page.
    void openPage() {
        page = ZUVOneLiveController::create();
        navigation = UINavigationController::createWithRootViewController(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        page->loadInfoIsFirstTime();
        settle();
    }
    // Waits for the replies, moves the clock one second for timers and animations, and lays out
    // what they changed. That second counts towards the three-minute rule too.
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
    }
    // Starts the header's own refresh, so the request and the end of the spinner go the way a
    // user's pull would.
    void pullToRefresh() {
        header()->beginRefreshing();
        settle();
    }

    // Null when there is no load-more footer, as after an empty first page, so tests check it
    // before reading its state.
    std::shared_ptr<RefreshFooter> footer() { return UIScrollView_Refresh::footer(*page->collectView()); }
    std::shared_ptr<RefreshHeader> header() { return UIScrollView_Refresh::header(*page->collectView()); }
    // Reads the model's records and not the cells, so rooms scrolled out of view are counted too.
    std::vector<std::string> shownRooms() const {
        std::vector<std::string> ids;
        for (const auto& room : page->modelController()->arrayInfos) ids.push_back(room->memberid);
        return ids;
    }
    std::vector<std::string> shownFollows() const {
        std::vector<std::string> ids;
        for (const auto& one : page->modelController()->arrayFollows) ids.push_back(one->memberid);
        return ids;
    }
    // Having the view is not enough: it must sit in the grid, since the page may keep it after
    // taking it off the screen.
    bool failedViewShown() const {
        return page->loadFailedView() && page->loadFailedView()->superview() == page->collectView();
    }
    std::size_t requestCount(const std::string& key) const { return requestsFor(key).size(); }
    std::vector<Json> bodiesTo(const std::string& key) const {
        std::vector<Json> bodies;
        for (const auto& request : server.requests())
            if (request.path == "/qvapi/" + key) bodies.push_back(Json::parse(request.body, nullptr, false));
        return bodies;
    }
    // Gives an empty string when no toast is visible, so text left over from an earlier toast does
    // not count.
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    std::shared_ptr<ZUVAlert> shownAlert() const { return findView<ZUVAlert>(window); }
    // Position 1 is the first carousel item: taps on 1, 2 and 3 reach the three items of a reply
    // in their order. The parameter hides the member of the same name, hence this->page.
    void tapCarouselItem(int64_t page) {
        auto grid = this->page->headerView()->viewLoop()->collectionView();
        grid->delegate()->didSelectItemAtIndexPath(grid, NSIndexPath::indexPathForItem(page, 0));
        settle();
    }

    std::shared_ptr<ZUVOneLiveController> page;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(LivePageTests, SignedOutTheGridComesWithTheCarouselAndNoFollowedAnchors) {
    answerAll();
    openPage();
    // No request at all is expected, not one whose answer is dropped.
    EXPECT_EQ(requestCount("YzbFollowList"), 0u);
    ASSERT_EQ(requestCount("GetHotLiveVideo"), 1u);
    EXPECT_EQ(queryValue(requestsFor("GetHotLiveVideo")[0], "page"), "1");
    EXPECT_EQ(shownRooms(), (std::vector<std::string>{"880001", "880002", "880003", "880004"}));
    EXPECT_EQ(page->modelController()->page, 1);
    EXPECT_FALSE(failedViewShown());
    EXPECT_FALSE(header()->isRefreshing());
    ASSERT_TRUE(page->headerView());
    // Without followed anchors the header is as tall as the carousel alone; the hidden strip must
    // not leave a gap.
    EXPECT_DOUBLE_EQ(page->headerView()->frame().size.height, ZUVLiveHeaderView::heightCarousel());
    EXPECT_TRUE(page->headerView()->viewFollow()->isHidden());
    EXPECT_DOUBLE_EQ(page->headerView()->viewLoop()->duration(), 5);
    EXPECT_TRUE(page->headerView()->viewLoop()->timerImage());
    EXPECT_TRUE(footer()) << "a first page with rooms brings the load-more footer";
    EXPECT_EQ(page->collectView()->numberOfItemsInSection(0), 4);
    // Two columns share what is left after 18 points of spacing, so a cell is 178.5 wide.
    EXPECT_DOUBLE_EQ(page->collectView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0))->frame().size.width,
                     (375.0 - 18) / 2);
}

TEST_F(LivePageTests, NothingAtAllShowsTheLoadFailedViewWhoseRetryRefreshes) {
    signIn();
    // The three lists come up empty in three ways: a valid empty list, data of the wrong shape and
    // an error code. The load-failed view has to appear for the mixture.
    answer("GetHotLiveVideo", roomsReply(Json::array()));
    answer("GetLiveRollList", R"({"errcode":0,"data":{"not":"a list"}})");
    answer("YzbFollowList", R"({"errcode":-3,"errmsg":"busy"})");
    openPage();
    EXPECT_TRUE(failedViewShown());
    EXPECT_FALSE(page->headerView()) << "no rooms: no header";
    EXPECT_FALSE(footer());

    answerAll();
    // Runs the block behind the view's retry. The replies were replaced just before, so this
    // second refresh finds rooms.
    page->loadFailedView()->blockAgainEvent();
    settle();
    EXPECT_EQ(requestCount("GetHotLiveVideo"), 2u);
    EXPECT_FALSE(failedViewShown());
    EXPECT_EQ(shownRooms().size(), 4u);
    // Followed anchors on air first, then replay, then the others.
    EXPECT_EQ(shownFollows(), (std::vector<std::string>{"990003", "990002", "990001"}));
    // Both parts are there now, so the header has to grow by the strip's share. The two flags
    // stand for the carousel and the followed anchors.
    EXPECT_DOUBLE_EQ(page->headerView()->frame().size.height, ZUVLiveHeaderView::heightForHeaderPages(true, true));
    EXPECT_FALSE(page->headerView()->viewFollow()->isHidden());
    EXPECT_EQ(page->headerView()->viewFollow()->arrayFollowerInfos().size(), 3u);
}

TEST_F(LivePageTests, RoomsOutliveFailuresAndOnlyAnEmptyFirstPageEmptiesTheGrid) {
    // Twenty rooms with ids from 880001. The next page starts at 881001, so no id repeats and the
    // two pages add up to 40.
    answerAll(20);
    openPage();
    ASSERT_EQ(shownRooms().size(), 20u);

    // Further pages: "page" counts on; a failed one keeps everything.
    answer("GetHotLiveVideo", roomsReply(rooms(881001, 20)));
    // Starts the footer's refresh, which asks for the page after the last one that loaded.
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(queryValue(requestsFor("GetHotLiveVideo").back(), "page"), "2");
    EXPECT_EQ(shownRooms().size(), 40u);
    EXPECT_EQ(page->modelController()->page, 2);
    answerOnce("GetHotLiveVideo", 500, "{}");
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(shownRooms().size(), 40u);
    // The page number moves on when rooms arrive, not when they are asked for. It stays 2 after
    // the failure, so the next attempt asks for 3 again and no rooms are skipped.
    EXPECT_EQ(page->modelController()->page, 2);
    EXPECT_FALSE(failedViewShown());
    answer("GetHotLiveVideo", roomsReply(Json::array()));
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(queryValue(requestsFor("GetHotLiveVideo").back(), "page"), "3") << "the failed page is asked again";
    // An empty further page ends paging but leaves the 40 rooms alone, unlike an empty first page.
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);

    // A failed first page keeps the rooms and their page; the other two
    // lists empty as they failed.
    answerOnce("GetHotLiveVideo", 500, "{}");
    answerOnce("GetLiveRollList", 500, "{}");
    pullToRefresh();
    EXPECT_EQ(shownRooms().size(), 40u);
    // Still 2: neither the empty third page nor the failed first page has moved it, so the number
    // keeps matching the 40 rooms shown.
    EXPECT_EQ(page->modelController()->page, 2);
    EXPECT_TRUE(page->modelController()->arrayPages.empty());
    EXPECT_FALSE(failedViewShown());

    // A fresh first page replaces the rooms and the footer starts over.
    answer("GetHotLiveVideo", roomsReply(rooms(880001, 3)));
    // The single failures are used up, so this refresh gets the standing replies and the carousel
    // has its two items again.
    pullToRefresh();
    EXPECT_EQ(shownRooms().size(), 3u);
    EXPECT_EQ(page->modelController()->page, 1);
    ASSERT_TRUE(footer());
    // The earlier "no more data" state belonged to the old rooms. If it stayed, the new list could
    // not load its second page.
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);

    // Only a successful empty first page empties the grid; paging ends.
    answer("GetHotLiveVideo", roomsReply(Json::array()));
    pullToRefresh();
    EXPECT_TRUE(shownRooms().empty());
    // Back to 0, as on a page that has loaded no rooms, and the footer goes with them.
    EXPECT_EQ(page->modelController()->page, 0);
    EXPECT_FALSE(footer());
    EXPECT_FALSE(failedViewShown()) << "the carousel still has items";
}

TEST_F(LivePageTests, EnteringAgainWithinThreeMinutesSendsNothing) {
    answerAll();
    openPage();
    ASSERT_EQ(requestCount("GetHotLiveVideo"), 1u);
    // Opening took about one second, so the page is entered again some 171 seconds after its load,
    // still short of 180.
    advance(170);
    page->loadInfoIsFirstTime();
    settle();
    EXPECT_EQ(requestCount("GetHotLiveVideo"), 1u);
    // With the second that settle adds, about 192 seconds have passed since the load, so this
    // entry refreshes, carousel included.
    advance(20);
    page->loadInfoIsFirstTime();
    settle();
    EXPECT_EQ(requestCount("GetHotLiveVideo"), 2u);
    EXPECT_EQ(requestCount("GetLiveRollList"), 2u);

    // A page that never showed rooms always loads.
    answer("GetHotLiveVideo", roomsReply(Json::array()));
    // A second page has its own state: the first page's recent load must not hold it back.
    auto other = ZUVOneLiveController::create();
    navigation->pushViewController(other, false);
    other->loadInfoIsFirstTime();
    settle();
    other->loadInfoIsFirstTime();
    settle();
    // Two requests from the first page and two from this one. The empty reply left it without
    // rooms, so its second entry loads although hardly any time has passed.
    EXPECT_EQ(requestCount("GetHotLiveVideo"), 4u);
}

TEST_F(LivePageTests, ARoomTapIsRecordedAndOpensTheRoomOnlyWhenSignedIn) {
    answerAll();
    openPage();
    // Calls the grid's delegate method directly, which is where a tap on a cell ends up.
    page->didSelectItemAtIndexPath(page->collectView(), NSIndexPath::indexPathForItem(0, 0));
    settle();
    auto taps = events("e3001");
    ASSERT_EQ(taps.size(), 1u);
    // The last number is 501 plus the item's index: 501 for the first room and 503 for the third,
    // tapped further down.
    EXPECT_EQ(taps[0].position, "A26:104:501");
    EXPECT_EQ(taps[0].route, "A26:104:501");
    // The room's id is recorded as text and its "scid" as a number. The fixture makes the latter
    // by adding 1000000 to the id, which gives 1880001.
    EXPECT_EQ(taps[0].dimensions, (Json{{"s0016", "880001"}, {"s0017", 1880001}}));
    EXPECT_TRUE(findView<ZUVLoginRegisterView>(window)) << "signed out: the sign-in pop-up";
    // The record above exists although no room opened, so the tap is recorded whether or not the
    // viewer is signed in.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    signIn();
    page->didSelectItemAtIndexPath(page->collectView(), NSIndexPath::indexPathForItem(2, 0));
    settle();
    EXPECT_EQ(events("e3001").back().position, "A26:104:503");
    EXPECT_TRUE(std::dynamic_pointer_cast<LivePartnerRoomController>(navigation->topViewController()))
        << "the kit's room screen, without a member lookup";
    EXPECT_EQ(requestCount("GetYzbMemberInfo"), 0u);
}

TEST_F(LivePageTests, CarouselItemsOpenTheirPagesAfterTheirChecks) {
    signIn();
    answerAll();
    // Replaces the two items of answerAll with three: a script address, an anchor and a web page
    // on the loopback server. Their order gives the positions tapped below.
    answer("GetLiveRollList",
           rollReply({rollItem(3, {{"adid", 7}, {"adurl", "javascript:alert(1)"}}), rollItem(4, {{"memberid", "880004"}}),
                      rollItem(3, {{"adid", 8}, {"adurl", server.url("/index.html")}})}));
    // The live data is a JSON string inside the reply, so it has to be parsed a second time.
    // Status 12 is neither live (10) nor replay (11).
    answer("GetYzbMemberInfo", Json{{"errcode", 0}, {"data", {{"liveData", Json{{"memberid", 880004}, {"status", 12}}.dump()}}}}.dump());
    openPage();
    // The recorder is shared and may hold events already, so the check below compares with this
    // count and not with zero.
    const std::size_t usageBefore = UsageAnalytics::shared()->events().size();

    // Another scheme opens nothing.
    tapCarouselItem(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // An anchor neither on air nor in replay: the alert, nothing opened.
    tapCarouselItem(2);
    ASSERT_EQ(requestCount("GetYzbMemberInfo"), 1u);
    // The anchor's state is asked for at the time of the tap, because the carousel item carries an
    // id and no live status.
    EXPECT_EQ(queryValue(requestsFor("GetYzbMemberInfo")[0], "memberid"), "880004");
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->titleDesc().value_or(""), "温馨提示");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // A web page: recorded without dimensions, and the SDK event. It opens
    // on the scripted web engine: a unit test starts no real one.
    ScriptedWeb::install();
    tapCarouselItem(3);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVWebViewController>(navigation->topViewController()));
    const auto usage = UsageAnalytics::shared()->events();
    ASSERT_EQ(usage.size(), usageBefore + 1);
    EXPECT_EQ(usage.back().eventId, "UMe3022");

    std::vector<std::string> pageRecords;
    // Records whose dimensions hold "s0019" are left out. The others become their position and
    // dimensions in one string, with a dash where there are none, so that both can be compared at
    // once.
    for (const auto& tap : events("e3001"))
        if (tap.dimensions.is_null() || !tap.dimensions.contains("s0019"))
            pageRecords.push_back(tap.position + " " + (tap.dimensions.is_null() ? "-" : tap.dimensions.dump()));
    EXPECT_EQ(pageRecords, (std::vector<std::string>{"A26:102:106 {\"s0002\":\"A40\"}", "A26:102:107 -"}))
        << "the page's own records beside the carousel's";
}

TEST_F(LivePageTests, TheKitFollowsFromARoomOneRequestAtATime) {
    signIn();
    answerAll();
    openPage();
    // The opened page is the kit's host, so the kit's callbacks arrive at it. The cast is there
    // because the kit holds the page by its host type.
    EXPECT_EQ(LivePartnerKit::shared()->host(), std::static_pointer_cast<LivePartnerHost>(page));

    // An anchor with no room here: yes, and nothing sent.
    EXPECT_TRUE(page->yx_isFollowInLiveRoomVC(nullptr, "123"));
    settle();
    EXPECT_EQ(requestCount("YzbFollowUser"), 0u);

    answer("YzbFollowUser", R"({"errcode":0})", "POST");
    // Rooms start at 880001, so this id is the second record, arrayInfos[1].
    EXPECT_TRUE(page->yx_isFollowInLiveRoomVC(nullptr, "880002"));
    EXPECT_TRUE(page->modelController()->arrayInfos[1]->isfocus) << "shown followed at once";
    EXPECT_TRUE(page->yx_isFollowInLiveRoomVC(nullptr, "880002")) << "a second call while one runs";
    settle();
    // Both directions are added up: had the second call seen the flag already set and sent an
    // unfollow, the sum would be 2.
    EXPECT_EQ(requestCount("YzbFollowUser") + requestCount("YzbUnFollowUser"), 1u);
    EXPECT_TRUE(page->modelController()->arrayInfos[1]->isfocus);
    EXPECT_FALSE(page->modelController()->arrayInfos[1]->followIng);
    EXPECT_EQ(toast(), "已关注");

    // A refused unfollow restores the flag.
    answer("YzbUnFollowUser", R"({"errcode":-1})", "POST");
    // The callback toggles: the anchor is followed by now, so the same call sends an unfollow. Its
    // yes comes back before the server's refusal, which is why the flag has to be restored later.
    EXPECT_TRUE(page->yx_isFollowInLiveRoomVC(nullptr, "880002"));
    settle();
    EXPECT_TRUE(page->modelController()->arrayInfos[1]->isfocus);
    EXPECT_EQ(toast(), "取消关注失败");

    // The room's gold-coin button: the exchange page on the kit's navigation.
    auto kitNavigation = UINavigationController::createWithRootViewController(UIViewController::create());
    page->yx_liveKitGoRechargeByThirdPartyCoinAtNav(kitNavigation);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVRevadudJinCoinTradeController>(kitNavigation->topViewController()));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(LivePageTests, ARoomShowsItsAnchorsFollowAndTheRoomsFollowSettlesOnTheAnswer) {
    signIn();
    // The setting and the signature below use the same key, and the signature is computed from the
    // filled-in record before the user is handed over.
    setSetting(SettingsKey::livePartnerSignKey, "page-test-key");
    LivePartnerUser partner{"dev-live-4242", "", "1", "", "我", ""};
    partner.sign = partner.signWith("page-test-key");
    ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(partner.toJson());
    answerAll();
    // Set after answerAll so that it wins over the four plain rooms. The first anchor is followed,
    // the other two are not.
    answer("GetHotLiveVideo", roomsReply({room(880001, 10, true), room(880002), room(880003)}));
    answer("YzbUnFollowUser", R"({"errcode":0})", "POST");
    answer("YzbFollowUser", R"({"errcode":-1})", "POST");
    openPage();
    // Gives null when the screen on top is not a room, so a room that failed to open shows as a
    // failed check.
    auto openGridRoom = [&](int64_t item) {
        page->didSelectItemAtIndexPath(page->collectView(), NSIndexPath::indexPathForItem(item, 0));
        settle();
        return std::dynamic_pointer_cast<LivePartnerRoomController>(navigation->topViewController());
    };
    // Goes back to the grid without animation, so the next room is opened from the same place as
    // the one before.
    auto close = [&] {
        navigation->popToRootViewControllerAnimated(false);
        settle();
    };

    // A followed anchor's room opens followed; unfollowing there reaches
    // the server, the grid and the strip.
    auto roomScreen = openGridRoom(0);
    ASSERT_TRUE(roomScreen);
    EXPECT_TRUE(roomScreen->isFollowed());
    EXPECT_EQ(roomScreen->followButton()->currentTitle(), LivePartnerRoomController::kFollowedTitle);
    // Counted before the tap, because opening the page has already read the list.
    const std::size_t stripReads = requestCount("YzbFollowList");
    roomScreen->followTapped();
    EXPECT_FALSE(roomScreen->isFollowed()) << "shown at once";
    settle();
    // Stops here unless there is exactly one request, as the next line reads the first body.
    ASSERT_EQ(bodiesTo("YzbUnFollowUser").size(), 1u);
    EXPECT_EQ(bodiesTo("YzbUnFollowUser")[0]["memberid"], 880001);
    EXPECT_FALSE(roomScreen->isFollowed());
    EXPECT_FALSE(page->modelController()->arrayInfos[0]->isfocus);
    EXPECT_EQ(requestCount("YzbFollowList"), stripReads + 1) << "the strip reads its anchors again";
    close();

    // A follow the grid's badge made since the reply shows in the room; a
    // refused follow from the room puts its button back.
    page->modelController()->arrayInfos[1]->isfocus = true;
    EXPECT_TRUE(openGridRoom(1)->isFollowed());
    close();
    roomScreen = openGridRoom(2);
    roomScreen->followTapped();
    EXPECT_TRUE(roomScreen->isFollowed());
    settle();
    EXPECT_EQ(bodiesTo("YzbFollowUser").size(), 1u);
    // The button changed at the tap and went back on the refusal, so the kit's room has to be told
    // the outcome as well as the grid.
    EXPECT_FALSE(roomScreen->isFollowed()) << "the refusal settles the room";
    EXPECT_EQ(toast(), "关注失败");
    close();

    // A room the grid does not hold (opened from search or the followed
    // list) follows its own anchor, one request at a time.
    answerByStubs("/qvapi/YzbUnFollowUser", [](const auto&) { return jsonAfter(2, R"({"errcode":0})"); });
    // The room is opened from a raw entry whose id is not in the grid, so its followed state comes
    // from "isfocus" in that entry.
    roomScreen = LivePartnerKit::shared()->openRoom(
        {{"memberid", 990007}, {"nickname", "外面的主播"}, {"status", 11}, {"isfocus", 1}, {"title", "回放"}},
        navigation);
    settle();
    ASSERT_TRUE(roomScreen->isFollowed());
    roomScreen->followTapped();
    roomScreen->followTapped();
    EXPECT_FALSE(roomScreen->isFollowed()) << "the second tap keeps showing the request in flight";
    EXPECT_EQ(toast(), "取消关注中...");
    // Three seconds take the clock past the stub's two, so the answer has arrived before the
    // requests are counted.
    advance(3);
    std::vector<std::string> unfollowed;
    // Looks at the stubs' requests and not the server's, because the stub took this one. The
    // unfollow of 880001 went to the server earlier and is not in this list.
    for (const auto& request : stubs->requests())
        if (request.url.path() == "/qvapi/YzbUnFollowUser") {
            const auto body = Json::parse(request.body.readAll().value_or("null"), nullptr, false);
            unfollowed.push_back(JsonValue::stringValue(body["memberid"]) + " " + body.value("nickname", ""));
        }
    // A single entry shows that the second tap sent nothing, and the nickname shows that the
    // request was filled from the room's own data.
    EXPECT_EQ(unfollowed, std::vector<std::string>{"990007 外面的主播"});
    EXPECT_FALSE(roomScreen->isFollowed());
}

TEST_F(LivePageTests, TheStripFollowsSignInAndSignOut) {
    signIn();
    answerAll();
    openPage();
    ASSERT_EQ(shownFollows().size(), 3u);

    // Posts the notification without changing the login state, so what follows is the page's
    // reaction to the notification alone.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVLoginToken::kLoginOutNotification, nullptr);
    settle();
    EXPECT_TRUE(shownFollows().empty());
    EXPECT_TRUE(page->headerView()->viewFollow()->isHidden());

    // The list was read when the page opened, so the check is for one more request than this.
    const std::size_t asked = requestCount("YzbFollowList");
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVLoginService::kLoginSuccessNotification, nullptr);
    settle();
    EXPECT_EQ(requestCount("YzbFollowList"), asked + 1);
    EXPECT_EQ(requestCount("GetHotLiveVideo"), 1u) << "no full refresh";
    // The anchors are sorted here as in a full refresh: on air, then replay, then the rest,
    // whatever order the reply had.
    EXPECT_EQ(shownFollows(), (std::vector<std::string>{"990003", "990002", "990001"}));
    EXPECT_FALSE(page->headerView()->viewFollow()->isHidden());

    // The strip opens the followed anchors, whose list the strip then shows.
    page->performAction("gestureTapFollow", nullptr);
    settle();
    auto followed = std::dynamic_pointer_cast<ZUVLiveFollowController>(navigation->topViewController());
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->route, "A26:103");
    EXPECT_EQ(events("e3001").back().position, "A26:103");
    ASSERT_TRUE(followed->blockRequestList);
    auto only = ZUVLiveFollowsInfo::create();
    only->memberid = "990009";
    // Hands over a list as the followed page would after loading its own. The strip's list is
    // replaced at once, with no request of its own.
    followed->blockRequestList({only});
    EXPECT_EQ(shownFollows(), (std::vector<std::string>{"990009"}));
    navigation->popViewControllerAnimated(false);
    settle();

    // A failed list after sign-in changes nothing.
    answerOnce("YzbFollowList", 500, "{}");
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVLoginService::kLoginSuccessNotification, nullptr);
    settle();
    EXPECT_EQ(shownFollows(), (std::vector<std::string>{"990009"}));
}

}  // namespace
