// The followed-anchors page against a real server on 127.0.0.1: the order
// of a first page and the merge of a next one, the empty and failed lists,
// the list handed back to the opener, the room lookup that moves a row,
// the follow buttons with their analytics, a stale reply dropped; and the
// anchor row's pulse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "NSIndexPath.h"
#include "ToastHUD.h"
#include "UI/Live/Model/ZUVLiveFollowOrder.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVResult+Live.h"
#include "UI/Live/Rows/ZUVLiveFollowCell.h"
#include "UI/Live/Views/UIPulseView.h"
#include "UI/Live/ZUVLiveFollowController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"

namespace {

using Anchors = ZUVLiveFollowController::Anchors;

// The member id doubles as a label: the order tests name anchors by it through ids().
std::shared_ptr<ZUVLiveFollowsInfo> anchor(int64_t memberid, int32_t status, double time = 0) {
    auto made = ZUVLiveFollowsInfo::create();
    made->memberid = std::to_string(memberid);
    made->statusLive = status;
    made->time = time;
    return made;
}
std::vector<int32_t> statuses(const Anchors& list) {
    std::vector<int32_t> found;
    for (const auto& each : list) found.push_back(each->statusLive);
    return found;
}
// Turns a list into its labels, so that a failed comparison prints a readable order instead of
// pointers.
std::vector<std::string> ids(const Anchors& list) {
    std::vector<std::string> found;
    for (const auto& each : list) found.push_back(each->memberid);
    return found;
}

TEST(LiveFollowOrderTest, FirstPagesSortByStatusAndNextPagesPutNewOnAirAnchorsBeforeTheRest) {
    // Status 10, on air, comes first, then 11, a replay, then 0. Anchors 2 and 4 share status 11
    // and keep the order they came in, which gives 3, 2, 4, 1.
    auto sorted = ZUVLiveFollowOrder::sortedFirstPage({anchor(1, 0), anchor(2, 11), anchor(3, 10), anchor(4, 11)});
    EXPECT_EQ(ids(sorted), (std::vector<std::string>{"3", "2", "4", "1"}));

    // The loaded list begins with 1 and 2 on air. Of the new ones, 5 is on air and goes right
    // after them, before 3; 4 is not and goes to the end: 1, 2, 5, 3, 4.
    auto merged = ZUVLiveFollowOrder::mergedNextPage({anchor(1, 10), anchor(2, 10), anchor(3, 0)},
                                                     {anchor(4, 0), anchor(5, 10)});
    EXPECT_EQ(ids(merged), (std::vector<std::string>{"1", "2", "5", "3", "4"}));
    // With only on-air anchors loaded, the place after them is the end of the list, so 2 and then
    // 3 simply follow.
    EXPECT_EQ(ids(ZUVLiveFollowOrder::mergedNextPage({anchor(1, 10)}, {anchor(2, 10), anchor(3, 11)})),
              (std::vector<std::string>{"1", "2", "3"}));
}

TEST(LiveFollowOrderTest, AMovedAnchorGoesAfterItsStatusByTimeOrToTheEnd) {
    struct Case {
        const char* what;
        Anchors list;
        std::size_t moved;
        int32_t status;
        std::vector<std::string> expected;
    };
    // Kept outside the cases because it is in none of their lists; the last check needs an anchor
    // that is not listed.
    auto a1 = anchor(1, 10, 50);
    // In "between times" the moved anchor has time 25 and the others of status 11 have 40, 20 and
    // 10. Later times stand first, so it lands after 40 and before 20: 2, 1, 3, 4. Where times are
    // equal, as with the zeros of the second case, it goes behind the last of its status.
    std::vector<Case> cases = {
        {"only anchor", {anchor(1, 10)}, 0, 11, {"1"}},
        {"after the last of its status", {anchor(1, 0), anchor(2, 10), anchor(3, 11), anchor(4, 0)}, 0, 10,
         {"2", "1", "3", "4"}},
        {"between times", {anchor(1, 0, 25), anchor(2, 11, 40), anchor(3, 11, 20), anchor(4, 11, 10)}, 0, 11,
         {"2", "1", "3", "4"}},
        {"no anchor of the status", {anchor(1, 10), anchor(2, 0), anchor(3, 0)}, 0, 11, {"2", "3", "1"}},
    };
    // Not const, since moveAnchor() reorders the case's own list.
    for (Case& c : cases) {
        // The pointer is held before the move, because the index may name another anchor
        // afterwards.
        auto moved = c.list[c.moved];
        EXPECT_TRUE(ZUVLiveFollowOrder::moveAnchor(c.list, moved, c.status)) << c.what;
        EXPECT_EQ(ids(c.list), c.expected) << c.what;
        EXPECT_EQ(moved->statusLive, c.status) << c.what;
    }
    Anchors other = {anchor(2, 10)};
    // A refused move must leave the status alone too, so a1 still has its 10 below.
    EXPECT_FALSE(ZUVLiveFollowOrder::moveAnchor(other, a1, 11)) << "an anchor no longer listed stays out";
    EXPECT_EQ(a1->statusLive, 10);
}

TEST(UIPulseViewTest, TimesAreCorrectedWhenReadAndTheDiscStaysCentred) {
    auto pulse = UIPulseView::create(CGRectMake(0, 0, 60, 50));
    // The setters take values that make no sense; the getters give back a usable one, 1 for a
    // duration of 0 and 0 for a negative interval.
    pulse->setDuration(0);
    pulse->setIntervalTime(-1);
    EXPECT_DOUBLE_EQ(pulse->duration(), 1);
    EXPECT_DOUBLE_EQ(pulse->intervalTime(), 0);
    pulse->layoutIfNeeded();
    // Half of the 60 by 50 frame, so 30 and 25, while the disc keeps its fixed side whatever the
    // frame.
    EXPECT_DOUBLE_EQ(pulse->viewAnimate()->center().x, 30);
    EXPECT_DOUBLE_EQ(pulse->viewAnimate()->center().y, 25);
    EXPECT_DOUBLE_EQ(pulse->viewAnimate()->bounds().size.width, UIPulseView::kDiscSide);
    // The pulse takes no touches itself, so it cannot swallow a tap meant for what lies under it.
    EXPECT_FALSE(pulse->isUserInteractionEnabled());
}

// The status sits inside "liveData", which is JSON text within the JSON and has to be parsed a
// second time. "time" is the member id as well, so a higher id counts as later, which decides
// where a moved row lands.
Json followReply(const std::vector<std::pair<int64_t, int32_t>>& anchors) {
    Json list = Json::array();
    for (const auto& [memberid, status] : anchors)
        list.push_back({{"memberid", std::to_string(memberid)},
                        {"nickname", "主播" + std::to_string(memberid)},
                        {"desc", "简介"},
                        {"time", memberid},
                        {"liveData", Json({{"status", status}, {"memberid", memberid}}).dump()}});
    return {{"errcode", 0}, {"data", {{"list", list}}}};
}

class LiveFollowPageTest : public LoopbackPageTest {
protected:
    // The token set here is the one the list request must carry. The transforms are registered
    // before a page makes its first request.
    void SetUp() override {
        LoopbackPageTest::SetUp();
        ZUVResult_Live::registerLiveResultTransforms();
        ZUVLoginToken::setLoginToken("tok-live", 20077);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }
    // The page's block points back into this fixture, so the fixture's references to the page are
    // dropped here along with the stack that holds it.
    void releasePages() override {
        page = nullptr;
        navigation = nullptr;
    }
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // Route and block are set before the push, because the first load begins with the page's
    // appearance and hands its list to the block.
    void open() {
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        page = ZUVLiveFollowController::create();
        page->route = "A26:103";
        page->blockRequestList = [this](const Anchors& list) { handedBack.push_back(list); };
        navigation->pushViewController(page, false);
        settle();
    }
    // Null when the row is off screen or of another class, so a test asserts the row before using
    // it.
    std::shared_ptr<ZUVLiveFollowCell> row(int64_t index) {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUVLiveFollowCell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    // Queries keep the order the server recorded them in: front() is the first load and back() the
    // latest one.
    std::vector<QueryPairs> queriesOf(const std::string& path) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == path) queries.push_back(queryPairs(request.query));
        return queries;
    }
    std::vector<QueryPairs> events(const std::string& event) {
        runUntilIdle();
        std::vector<QueryPairs> found;
        for (const auto& query : queriesOf("/qvapi/Statistics"))
            if (queryValue(query, "e") == event) found.push_back(query);
        return found;
    }
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVLiveFollowController> page;
    // One entry for each call of the block, each keeping the order of its moment. The anchors
    // inside are shared with the page, so their status may change later.
    std::vector<Anchors> handedBack;
};

TEST_F(LiveFollowPageTest, AFirstPageShowsOnAirFirstAndANextPageMergesWithoutHandingBack) {
    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({{1, 0}, {2, 11}, {3, 10}, {4, 11}}).dump());
    open();
    EXPECT_EQ(statuses(page->arrayInfos()), (std::vector<int32_t>{10, 11, 11, 0}));
    auto first = queriesOf("/qvapi/YzbFollowList").front();
    EXPECT_EQ(queryValue(first, "from"), "0");
    EXPECT_EQ(queryValue(first, "cnt"), "100");
    EXPECT_EQ(queryValue(first, "token"), "tok-live");
    ASSERT_EQ(handedBack.size(), 1u);
    EXPECT_EQ(ids(handedBack[0]), ids(page->arrayInfos()));
    // Two different footers: the refresh footer loads more, while tableFooterView holds a
    // placeholder and must be empty when there are rows.
    ASSERT_TRUE(UIScrollView_Refresh::footer(*page->tableView()));
    EXPECT_FALSE(page->tableView()->tableFooterView());
    ASSERT_TRUE(row(0));
    // Rows are 65 high, the avatar centred with its margin to the bar.
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)),
              CGRectMake(0, ZUVLiveFollowCell::kRowHeight, page->tableView()->bounds().size.width,
                         ZUVLiveFollowCell::kRowHeight));
    EXPECT_EQ(row(0)->frame().size.height, ZUVLiveFollowCell::kRowHeight);
    // (65 - 40) / 2 = 12.5 points above an avatar 40 high.
    EXPECT_EQ(row(0)->imageViewUser->frame().origin.y, (ZUVLiveFollowCell::kRowHeight - 40) / 2);
    EXPECT_FALSE(row(0)->viewPulse->isHidden()) << "on air pulses";
    EXPECT_TRUE(row(0)->viewPulse->isAnimating());
    // The second row has status 11: no pulse, but the corner image of a replay. The fourth has 0
    // and shows no live icon at all.
    EXPECT_TRUE(row(1)->viewPulse->isHidden());
    EXPECT_EQ(row(1)->imageViewCorner->image()->name(), "icon_liveback_corner");
    EXPECT_TRUE(row(3)->imageViewLiveIcon->isHidden());

    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({{5, 0}, {6, 10}}).dump());
    page->refreshFooter();
    settle();
    // The next page starts at the number of anchors already loaded, here 4.
    EXPECT_EQ(queryValue(queriesOf("/qvapi/YzbFollowList").back(), "from"), "4");
    // The list was 3, 2, 4, 1. The new 6 is on air and goes behind 3, the only one on air so far;
    // 5 goes to the end.
    EXPECT_EQ(ids(page->arrayInfos()), (std::vector<std::string>{"3", "6", "2", "4", "1", "5"}));
    EXPECT_EQ(handedBack.size(), 1u) << "a next page is not handed back";

    // On a next page this errcode means the end of the list, not a failure: the six rows stay and
    // the footer changes its state.
    server.replyJson("GET", "/qvapi/YzbFollowList", R"({"errcode":-2})");
    page->refreshFooter();
    settle();
    EXPECT_EQ(page->arrayInfos().size(), 6u);
    EXPECT_EQ(UIScrollView_Refresh::footer(*page->tableView())->state(), RefreshStateNoMoreData);
}

TEST_F(LiveFollowPageTest, EmptyAndFailedFirstPagesShowTheirPlaceholders) {
    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({}).dump());
    open();
    auto nothing = std::dynamic_pointer_cast<ZUVHolderView>(page->tableView()->tableFooterView());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing, page->loadNothingView());
    EXPECT_FALSE(UIScrollView_Refresh::footer(*page->tableView())) << "no load-more footer for an empty list";
    // The opener is not told of an empty first page.
    EXPECT_TRUE(handedBack.empty());

    // A reply whose data is no list is no empty list: a toast, and the failure placeholder.
    server.replyJson("GET", "/qvapi/YzbFollowList", R"({"errcode":0,"data":{"list":"none"}})");
    page->refreshHeader();
    // The toast is read before settle(), whose extra second could outlast it.
    runUntilIdle();
    EXPECT_EQ(toast(), "请求错误");
    settle();
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadFailedView());

    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({{7, 10}}).dump());
    // Runs what the button of the failure placeholder runs. The list loads again, and a good reply
    // takes the placeholder away.
    page->loadFailedView()->blockButtonEvent();
    settle();
    EXPECT_EQ(page->arrayInfos().size(), 1u);
    EXPECT_FALSE(page->tableView()->tableFooterView());
}

TEST_F(LiveFollowPageTest, ARowLooksUpItsRoomReportsItsRouteAndMovesWithANewStatus) {
    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({{1, 10}, {2, 11}, {3, 0}}).dump());
    open();
    // The partner says the first anchor is in replay now: the room opens and the row moves.
    server.replyJson("GET", "/qvapi/GetYzbMemberInfo",
                     Json({{"errcode", 0}, {"data", {{"liveData", R"({"memberid":"1","status":11})"}}}}).dump());
    // Row 0 is anchor 1, the only one on air. With status 11 and time 1 it now belongs behind
    // anchor 2, whose status is 11 too and whose time is 2: the order becomes 2, 1, 3.
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 0));
    settle();
    EXPECT_EQ(queryValue(queriesOf("/qvapi/GetYzbMemberInfo").back(), "memberid"), "1");
    auto taps = events("e3001");
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(queryValue(taps.back(), "pos"), "A37:501");
    // The page's own route "A26:103" joined by "_" to the position of the tap. The room then gets
    // that position as the start of its route.
    EXPECT_EQ(queryValue(taps.back(), "route"), "A26:103_A37:501");
    EXPECT_NE(queryValue(taps.back(), "custom_dim").find("\"s0016\":\"1\""), std::string::npos);
    EXPECT_EQ(queryValue(events("e3002").back(), "route"), "A37:501_A40") << "the router's visit";
    EXPECT_EQ(ids(page->arrayInfos()), (std::vector<std::string>{"2", "1", "3"}));
    // The first page was the first hand-back and the moved row is the second, so the opener's
    // order stays the same as the page's.
    ASSERT_EQ(handedBack.size(), 2u);
    EXPECT_EQ(ids(handedBack.back()), ids(page->arrayInfos()));

    // Another anchor's room changes no row.
    server.replyJson("GET", "/qvapi/GetYzbMemberInfo",
                     Json({{"errcode", 0}, {"data", {{"liveData", {{"memberid", "9"}, {"status", 10}}}}}}).dump());
    // Here "liveData" is an object instead of text. It names member 9 while row 2 is anchor 3, so
    // neither a move nor a hand-back may follow.
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(2, 0));
    settle();
    EXPECT_EQ(ids(page->arrayInfos()), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(handedBack.size(), 2u);

    // Back from the room (whose follow button may have changed the list),
    // the list is read again.
    const std::size_t reads = queriesOf("/qvapi/YzbFollowList").size();
    navigation->popToViewController(page, false);
    settle();
    EXPECT_EQ(queriesOf("/qvapi/YzbFollowList").size(), reads + 1);
}

TEST_F(LiveFollowPageTest, FollowButtonsFlipAtOnceRefuseASecondTapAndReportTheirPosition) {
    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({{1, 10}, {2, 0}}).dump());
    open();
    // The reply takes two seconds, which leaves time for a second tap while the first is still
    // under way. From here on the stubs answer, so the requests are counted in stubs and not in
    // server.
    answerByStubs("/qvapi/YzbUnFollowUser", [](const auto&) {
        return jsonAfter(2, R"({"errcode":-2})");
    });
    auto first = row(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->buttonCareCancle->isHidden()) << "the list's anchors are followed";
    // The buttons change with the tap itself, before any reply has come.
    page->buttonAddFollowClick(first->buttonCareCancle);
    EXPECT_FALSE(first->buttonCareAdd->isHidden());
    EXPECT_TRUE(first->buttonCareCancle->isHidden());
    // The button now shown would follow again, but the unfollow is still pending, so the tap
    // brings only a toast.
    page->buttonAddFollowClick(first->buttonCareAdd);
    EXPECT_EQ(toast(), "取消关注中...");
    // Past the two seconds: the refusal arrives and the flip is taken back, in the anchor as well
    // as in the row.
    advance(3);
    runUntilIdle();
    EXPECT_EQ(toast(), "取消关注失败");
    EXPECT_TRUE(page->arrayInfos()[0]->isfocus);
    // The row is fetched anew, as the cell held in first need not be the one shown after the
    // failure.
    EXPECT_FALSE(row(0)->buttonCareCancle->isHidden()) << "the row shows the follow again";
    std::size_t unfollows = 0;
    for (const auto& request : stubs->requests()) unfollows += request.url.path() == "/qvapi/YzbUnFollowUser";
    EXPECT_EQ(unfollows, 1u) << "the second tap sent nothing";
    std::size_t followTaps = 0;
    for (const auto& request : stubs->requests()) {
        if (request.url.path() != "/qvapi/Statistics") continue;
        auto query = queryPairs(request.url.query());
        if (queryValue(query, "pos") != "A37:501:102") continue;
        EXPECT_EQ(queryValue(query, "route"), "A26:103_A37:501:102");
        ++followTaps;
    }
    // Both taps are recorded, also the refused one, although only one unfollow went out.
    EXPECT_EQ(followTaps, 2u);
}

TEST_F(LiveFollowPageTest, ANextPageForAListNoLongerShownIsDropped) {
    server.replyJson("GET", "/qvapi/YzbFollowList", followReply({{1, 10}, {2, 0}}).dump());
    open();
    // The next page comes late; a pull-down meanwhile replaces the list.
    int replies = 0;
    // Told apart by the order of asking: the first request, the next page, gets its answer after 3
    // seconds, the second, the pull-down, after 1. The older request is thus answered last.
    answerByStubs("/qvapi/YzbFollowList", [&replies](const auto&) {
        ++replies;
        return replies == 1 ? jsonAfter(3, followReply({{8, 10}}).dump()) : jsonAfter(1, followReply({{5, 0}}).dump());
    });
    // The footer has to come first, since the stub gives the late reply to whichever request it
    // sees first.
    page->refreshFooter();
    page->refreshHeader();
    // Runs beyond both answers. At 1 second the list becomes anchor 5; at 3 seconds anchor 8
    // arrives for the list that was replaced and would show up in ids() if it were merged.
    advance(4);
    runUntilIdle();
    settle();
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(ids(page->arrayInfos()), (std::vector<std::string>{"5"})) << "the stale next page added nothing";
}

TEST_F(LiveFollowPageTest, ARowOfSearchKeepsThePulseStill) {
    auto cell = createObject<ZUVLiveFollowCell>(
        [](ZUVLiveFollowCell& made) { return made.initWithStyle(UITableViewCellStyleDefault, "row"); });
    ASSERT_TRUE(cell);
    // Set before the anchor, so that the row is filled with the pulse already switched off.
    cell->setNoAnimatePulse(true);
    // Status 10 would normally pulse. With the switch on, the pulse stays hidden and still, and
    // the corner and the on-air icon tell the status instead.
    cell->setInfo(anchor(1, 10));
    EXPECT_TRUE(cell->viewPulse->isHidden());
    EXPECT_FALSE(cell->viewPulse->isAnimating());
    EXPECT_FALSE(cell->imageViewCorner->isHidden());
    EXPECT_EQ(cell->imageViewLiveIcon->image()->name(), "icon_onlive");
    // setInfo() accepts other objects too; a view is not an anchor, so the row keeps the one it
    // had.
    cell->setInfo(UIView::create());
    EXPECT_EQ(cell->info()->memberid, "1") << "anything but an anchor is ignored";
}

}  // namespace
