// The results state of the search page and the two full lists against a
// real server on 127.0.0.1: the three sections with their "查看全部" rule,
// the room lookup of an anchor (route, alert, toast, live state), the video
// paging that counts videos only, the paid share refused, the sign-in rule;
// the user row's follow exchange (relations, question, busy guard and
// roll-back, also for a row gone meanwhile); the full lists' paging and
// their failed-load placeholder; follows made elsewhere (an anchor's in its
// room) reaching the rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/LoopbackPageTest.h"
#include "ButtonTitled.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Finger.h"
#include "JsonParsing.h"
#include "LivePartnerRoomController.h"
#include "LivePartnerUser.h"
#include "LivePartnerSettings.h"
#include "NSIndexPath.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/Live/Rows/ZUVLiveFollowCell.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/Model/ZUVResult+Search.h"
#include "UI/Search/Rows/ZUVSearchHeaderCell.h"
#include "UI/Search/Rows/ZUVSearchUserCell.h"
#include "UI/Search/ZUVHomeSearchController.h"
#include "UI/Search/ZUVSearchAllLiveUsersController.h"
#include "UI/Search/ZUVSearchAllUsersController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"

namespace {

constexpr int64_t kSearchViewer = 20099;

Json searchAnchor(int64_t memberid, int64_t status) {
    return {{"memberid", std::to_string(memberid)},
            {"nickname", "主播" + std::to_string(memberid)},
            {"liveData", Json({{"status", status}}).dump()}};
}
Json searchUser(int64_t uid, int64_t relation) {
    return {{"uid", uid}, {"nick", "用户" + std::to_string(uid)}, {"userRelation", relation}, {"videoCount", 3}};
}
Json searchVideo(int64_t vid, int64_t price = 0) {
    return {{"vid", vid}, {"uid", 20001}, {"des", "猫 " + std::to_string(vid)}, {"price", price}};
}
Json searchAd(int64_t adid, int64_t afterVid) {
    return {{"adid", adid}, {"area", 7}, {"y", afterVid}, {"title", "广告"}, {"type", 1}};
}
Json searchList(const std::function<Json(int64_t)>& make, int64_t first, int64_t count) {
    Json made = Json::array();
    for (int64_t i = 0; i < count; ++i) made.push_back(make(first + i));
    return made;
}
std::string searchOk(const Json& data) { return Json{{"errcode", 0}, {"data", data}}.dump(); }

class SearchResultsTest : public LoopbackPageTest {
protected:
    void SetUp() override {
        LoopbackPageTest::SetUp();
        ZUVResult_Search::registerSearchResultTransforms();
        server.replyJson("GET", "/qvapi/GetSearchedVideos", searchOk(Json::array()));
    }
    void releasePages() override {
        page = nullptr;
        navigation = nullptr;
    }
    static void signIn() {
        ZUVLoginToken::setLoginToken("tok-search", kSearchViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // The page over a root screen, showing the results of `reply` ("data").
    void showResults(const Json& data) {
        server.replyJson("GET", "/qvapi/HomeSearch", searchOk(data));
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        page = ZUVHomeSearchController::create();
        navigation->pushViewController(page, false);
        settle();
        page->searchbar->setText("猫");
        page->searchBarSearchButtonClicked(page->searchbar);
        settle();
    }
    std::vector<int64_t> rowsPerSection() const {
        std::vector<int64_t> rows;
        for (int64_t section = 0; section < page->numberOfSectionsInTableView(page->tableView); ++section)
            rows.push_back(page->numberOfRowsInSection(page->tableView, section));
        return rows;
    }
    std::shared_ptr<ZUVSearchHeaderCell> header(int64_t section) {
        return std::dynamic_pointer_cast<ZUVSearchHeaderCell>(
            page->cellForRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(0, section)));
    }
    template <typename Cell>
    std::shared_ptr<Cell> visible(const std::shared_ptr<UITableView>& table, int64_t row, int64_t section) {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
    }
    std::vector<QueryPairs> queriesOf(const std::string& path) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == path) queries.push_back(queryPairs(request.query));
        return queries;
    }
    std::vector<std::string> statisticRoutes(const std::string& event) {
        runUntilIdle();
        std::vector<std::string> found;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/Statistics") continue;
            QueryPairs query = queryPairs(request.query);
            if (queryValue(query, "e") == event) found.push_back(queryValue(query, "route"));
        }
        return found;
    }
    std::shared_ptr<ZUVAlert> alertOnTop() const {
        std::shared_ptr<ZUVAlert> newest;
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) newest = alert;
        return newest;
    }
    void pressAlertButton(const std::string& title) {
        auto alert = alertOnTop();
        ASSERT_TRUE(alert);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        alert->buttonClick(button);
        advance(1);
    }
    // Whether the sign-in pop-up shows; it is closed again.
    bool signInShown() {
        settle();
        bool shown = false;
        if (auto container = ZUVPopTool::shareInstance()->containerView(); container && container->window())
            for (const auto& view : container->subviews())
                shown = shown || std::dynamic_pointer_cast<ZUVLoginRegisterView>(view) != nullptr;
        ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
        settle();
        return shown;
    }
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVHomeSearchController> page;
};

TEST_F(SearchResultsTest, ThreeSectionsShowAtMostThreeAnchorsAndUsersAndEveryVideo) {
    showResults({{"SearchedYzbUserCnt", 5},
                 {"SearchedUserCnt", 3},
                 {"SearchedVideoCnt", 12},
                 {"yzbUserInfoList", searchList([](int64_t id) { return searchAnchor(id, 10); }, 880001, 5)},
                 {"userInfoList", searchList([](int64_t id) { return searchUser(id, 0); }, 20001, 3)},
                 {"videoInfoList", searchList([](int64_t id) { return searchVideo(id); }, 3001, 12)}});
    EXPECT_EQ(rowsPerSection(), (std::vector<int64_t>{4, 4, 13}));
    const char* titles[] = {"直播", "用户", "视频"};
    const bool showAll[] = {true, false, false};
    for (int64_t section = 0; section < 3; ++section) {
        auto row = header(section);
        ASSERT_TRUE(row) << section;
        EXPECT_EQ(row->labelTitle->text(), titles[section]);
        EXPECT_EQ(!row->buttonShowAll->isHidden(), showAll[section]) << section;
    }
    EXPECT_TRUE(visible<ZUVLiveFollowCell>(page->tableView, 3, 0));
    EXPECT_TRUE(visible<ZUVSearchUserCell>(page->tableView, 1, 1));
    EXPECT_EQ(page->heightForRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(0, 2)), 30);
    EXPECT_EQ(page->heightForRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(1, 1)), 65);

    // The title row of the anchors opens their full list with the bar's
    // text, also after the row was handed out for another section.
    header(1);
    auto liveHeader = header(0);
    liveHeader->buttonShowAll->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto anchors = std::dynamic_pointer_cast<ZUVSearchAllLiveUsersController>(navigation->topViewController());
    ASSERT_TRUE(anchors);
    EXPECT_EQ(anchors->keySearch, "猫");
    EXPECT_EQ(anchors->labelSearchCount->text(), "搜索到5个直播");
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one page only";
}

TEST_F(SearchResultsTest, TheRoomLookupEntersTheRoomOrExplainsWhyNot) {
    showResults({{"SearchedYzbUserCnt", 3}, {"yzbUserInfoList", searchList([](int64_t id) { return searchAnchor(id, 10); }, 880001, 3)}});
    auto tapAnchor = [&](int64_t row) {
        page->didSelectRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(row, 0));
        settle();
    };
    tapAnchor(2);
    EXPECT_TRUE(signInShown()) << "signed out, only the sign-in pop-up";
    EXPECT_TRUE(queriesOf("/qvapi/GetYzbMemberInfo").empty());

    signIn();
    // Replay, as JSON text, of the anchor of row 2: its room, marked so.
    server.replyJson("GET", "/qvapi/GetYzbMemberInfo",
                     searchOk({{"liveData", Json({{"memberid", 880002}, {"status", 11}, {"playurl", "x"}}).dump()}}));
    tapAnchor(2);
    EXPECT_EQ(queryValue(queriesOf("/qvapi/GetYzbMemberInfo").back(), "memberid"), "880002");
    EXPECT_EQ(statisticRoutes("e3002").back(), "A25:503_A40");
    EXPECT_EQ(page->arrayLiveFollows[1]->statusLive, 11);

    // Not live: the alert; the row loses its marks.
    server.replyJson("GET", "/qvapi/GetYzbMemberInfo", searchOk({{"liveData", {{"memberid", "880001"}, {"status", 0}}}}));
    tapAnchor(1);
    auto alert = alertOnTop();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "查看该主播信息异常,稍后重试");
    EXPECT_EQ(page->arrayLiveFollows[0]->statusLive, 0);
    pressAlertButton("确定");

    // A room that cannot be read: the toast, the row as it was.
    server.replyJson("GET", "/qvapi/GetYzbMemberInfo", searchOk({{"liveData", "[1, 2]"}}));
    tapAnchor(3);
    EXPECT_EQ(toast(), " 查询房间信息异常 ");
    EXPECT_EQ(page->arrayLiveFollows[2]->statusLive, 10);
}

// The room of a search's anchor, with the partner's sign so its follow
// button shows: a follow there shows in the anchor's row on the way back,
// and an unfollow whose answer comes after the room was left shows at once.
TEST_F(SearchResultsTest, AFollowInTheAnchorsRoomReachesItsRow) {
    signIn();
    setSetting(SettingsKey::livePartnerSignKey, "search-test-key");
    LivePartnerUser partner{"dev-live-20099", "", "1", "", "我", ""};
    partner.sign = partner.signWith("search-test-key");
    ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(partner.toJson());
    showResults({{"SearchedYzbUserCnt", 2}, {"yzbUserInfoList", searchList([](int64_t id) { return searchAnchor(id, 10); }, 880001, 2)}});
    server.replyJson("GET", "/qvapi/GetYzbMemberInfo",
                     searchOk({{"liveData", Json({{"memberid", 880002}, {"status", 10}, {"playurl", "x"}}).dump()}}));
    server.replyJson("POST", "/qvapi/YzbFollowUser", R"({"errcode":0})");
    server.replyJson("POST", "/qvapi/YzbUnFollowUser", R"({"errcode":0})");
    auto enterRoom = [&] {
        page->didSelectRowAtIndexPath(page->tableView, NSIndexPath::indexPathForRow(2, 0));
        settle();
        return std::dynamic_pointer_cast<LivePartnerRoomController>(navigation->topViewController());
    };
    auto leave = [&] {
        navigation->popViewControllerAnimated(false);
        window->layoutIfNeeded();
    };
    auto followShown = [&] {
        auto row = visible<ZUVLiveFollowCell>(page->tableView, 2, 0);
        return row && row->buttonCareAdd->isHidden() && !row->buttonCareCancle->isHidden();
    };
    ASSERT_FALSE(followShown());

    auto room = enterRoom();
    ASSERT_TRUE(room);
    room->followTapped();
    settle();
    leave();
    settle();
    EXPECT_TRUE(page->arrayLiveFollows[1]->isfocus);
    EXPECT_FALSE(page->arrayLiveFollows[0]->isfocus) << "another anchor";
    EXPECT_TRUE(followShown());

    room = enterRoom();
    ASSERT_TRUE(room);
    room->setFollowed(true);
    room->followTapped();
    leave();
    EXPECT_TRUE(followShown()) << "no answer yet";
    settle();
    EXPECT_FALSE(followShown());
}

TEST_F(SearchResultsTest, MoreVideosCountOnlyVideosAndAnEmptyPageEndsPaging) {
    Json ads = Json::array({searchAd(1, 3005), searchAd(2, 3010)});
    showResults({{"SearchedVideoCnt", 40},
                 {"videoInfoList", searchList([](int64_t id) { return searchVideo(id); }, 3001, 20)},
                 {"adInfo", ads}});
    ASSERT_EQ(page->arrayViedos.size(), 22u);
    server.replyJson("GET", "/qvapi/GetSearchedVideos",
                     Json{{"errcode", 0}, {"data", searchList([](int64_t id) { return searchVideo(id); }, 3021, 5)},
                          {"adInfo", Json::array({searchAd(3, 3022)})}}
                         .dump());
    page->refreshFoot();
    settle();
    EXPECT_EQ(queryValue(queriesOf("/qvapi/GetSearchedVideos").back(), "from"), "20");
    EXPECT_EQ(queryValue(queriesOf("/qvapi/GetSearchedVideos").back(), "key"), "猫");
    EXPECT_EQ(page->arrayViedos.size(), 28u) << "five videos and their ad";

    server.replyJson("GET", "/qvapi/GetSearchedVideos", searchOk(Json::array()));
    page->refreshFoot();
    settle();
    EXPECT_EQ(queryValue(queriesOf("/qvapi/GetSearchedVideos").back(), "from"), "25");
    auto footer = UIScrollView_Refresh::footer(*page->tableView);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->state(), RefreshStateNoMoreData);
}

TEST_F(SearchResultsTest, RowActionsFollowTheSignInRuleAndPaidVideosAreNotShared) {
    showResults({{"SearchedVideoCnt", 2}, {"videoInfoList", Json::array({searchVideo(3001, 5), searchVideo(3002)})}});
    auto paid = visible<ZUVFollowViedoCell>(page->tableView, 1, 2);
    ASSERT_TRUE(paid);
    paid->viewActions()->buttonShare()->buttonClick()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(toast(), "付费视频不支持分享~");

    // Liking needs no account; favouring asks for one.
    server.replyJson("GET", "/qvapi/LikeVideo", searchOk(Json::object()));
    auto free = visible<ZUVFollowViedoCell>(page->tableView, 2, 2);
    ASSERT_TRUE(free);
    free->viewActions()->buttonNumberLove()->buttonClick()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(queriesOf("/qvapi/LikeVideo").size(), 1u);
    EXPECT_FALSE(signInShown());
    page->videoRows->clickLoveViedo(free->infoPersonView()->viewCollection());
    EXPECT_TRUE(signInShown());
}

TEST_F(SearchResultsTest, TheUserRowAsksBeforeUnfollowingGuardsAndRollsBack) {
    signIn();
    showResults({{"SearchedUserCnt", 3},
                 {"userInfoList", Json::array({searchUser(20001, 0), searchUser(20002, 3), searchUser(kSearchViewer, 0)})}});
    auto row = [&](int64_t r) { return visible<ZUVSearchUserCell>(page->tableView, r, 1); };
    ASSERT_TRUE(row(1) && row(2) && row(3));
    EXPECT_FALSE(row(1)->buttonCareAdd->isHidden());
    EXPECT_EQ(row(2)->buttonCareCancle->titleForState(UIControlStateNormal), "已互粉");
    EXPECT_TRUE(row(3)->buttonCareAdd->isHidden() && row(3)->buttonCareCancle->isHidden()) << "one's own row";

    // A follow that fails: shown at once, then put back through the redraw.
    server.replyJson("GET", "/qvapi/FollowUser", R"({"errcode":-1})");
    row(1)->buttonCareAdd->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(row(1)->buttonCareCancle->isHidden()) << "followed at the tap";
    row(1)->buttonCareAdd->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(toast(), "正在关注,请稍候") << "a second tap while it runs";
    settle();
    EXPECT_EQ(queriesOf("/qvapi/FollowUser").size(), 1u);
    EXPECT_EQ(page->arrayUsers[0]->userRelation, 0);
    EXPECT_FALSE(page->arrayUsers[0]->followIng);
    EXPECT_FALSE(row(1)->buttonCareAdd->isHidden());

    // Unfollowing asks first: "取消" changes nothing, "确认" sends it.
    server.replyJson("GET", "/qvapi/UnFollowUser", searchOk(Json::object()));
    row(2)->buttonCareCancle->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pressAlertButton("取消");
    EXPECT_EQ(page->arrayUsers[1]->userRelation, 3);
    row(2)->buttonCareCancle->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pressAlertButton("确认");
    settle();
    EXPECT_EQ(page->arrayUsers[1]->userRelation, 2);
    EXPECT_EQ(queryValue(queriesOf("/qvapi/UnFollowUser").back(), "uid"), "20002");
    EXPECT_FALSE(row(2)->buttonCareAdd->isHidden());
}

TEST_F(SearchResultsTest, AFailureAfterTheRowWentStillRollsThePersonBack) {
    signIn();
    answerByStubs("/qvapi/FollowUser", [](const auto&) { return jsonAfter(3, R"({"errcode":-1})"); });
    auto person = ZUVPersonInfo::create();
    person->uid = 20005;
    {
        auto row = ZUVBaseCell::cellFromTableView<ZUVSearchUserCell>(nullptr);
        ASSERT_TRUE(row);
        row->setItem(person);
        row->changeFollowStatus([] {});
        EXPECT_EQ(person->userRelation, 1);
    }
    advance(5);
    EXPECT_EQ(person->userRelation, 0);
    EXPECT_FALSE(person->followIng) << "not busy for good";
}

TEST_F(SearchResultsTest, FollowsMadeElsewhereReachUsersAndVideosOnTheMainQueue) {
    showResults({{"SearchedUserCnt", 1},
                 {"userInfoList", Json::array({searchUser(20001, 2)})},
                 {"SearchedVideoCnt", 1},
                 {"videoInfoList", Json::array({searchVideo(3001)})}});
    PostNotification(KeyNotification_FollowUnFollow, {{KeyInfo_Uid, Value(Json(20001))}, {KeyInfo_IsFollow, Value(Json(true))}});
    runUntilIdle();
    EXPECT_EQ(page->arrayUsers[0]->userRelation, 3);
    EXPECT_EQ(page->arrayViedos[0].objectAs<ZUVViedoInfo>()->userRelation, 1);
    EXPECT_TRUE(page->needReloadData);
    PostNotification(KeyNotification_FollowUnFollow, {{KeyInfo_Uid, Value(Json(0))}, {KeyInfo_IsFollow, Value(Json(false))}});
    runUntilIdle();
    EXPECT_EQ(page->arrayUsers[0]->userRelation, 3) << "an id of 0 changes nothing";
}

class SearchAllListsTest : public SearchResultsTest {
protected:
    template <typename Page>
    std::shared_ptr<Page> openList(const std::string& key) {
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        auto list = Page::create();
        list->keySearch = key;
        list->itemSearch = ZUVHomeSearch::create();
        list->itemSearch->SearchedUserCnt = 41;
        navigation->pushViewController(list, false);
        settle();
        return list;
    }
};

TEST_F(SearchAllListsTest, UsersPageTwentyAtATimeAndRetryTheSameFrom) {
    server.replyJson("GET", "/qvapi/GetSearchedUsers", searchOk(searchList([](int64_t id) { return searchUser(id, 0); }, 20001, 20)));
    auto users = openList<ZUVSearchAllUsersController>("   ");
    EXPECT_EQ(users->labelSearchCount->text(), "搜索到41个用户");
    ASSERT_EQ(users->arrayRecords.size(), 20u);
    EXPECT_FALSE(UIScrollView_Refresh::header(*users->tableView)) << "the header goes for good";
    EXPECT_TRUE(UIScrollView_Refresh::footer(*users->tableView));
    auto first = queriesOf("/qvapi/GetSearchedUsers").back();
    EXPECT_EQ(queryValue(first, "key"), "");
    EXPECT_EQ(queryValue(first, "from"), "0");
    EXPECT_EQ(queryValue(first, "cnt"), "20");

    server.replyJson("GET", "/qvapi/GetSearchedUsers", "not json", 500);
    users->refreshFooter();
    settle();
    users->refreshFooter();
    settle();
    auto asked = queriesOf("/qvapi/GetSearchedUsers");
    EXPECT_EQ(queryValue(asked[1], "from"), "20");
    EXPECT_EQ(queryValue(asked[2], "from"), "20") << "a failed page is asked again";
    EXPECT_EQ(UIScrollView_Refresh::footer(*users->tableView)->state(), RefreshStateIdle);

    server.replyJson("GET", "/qvapi/GetSearchedUsers", searchOk(Json::array()));
    users->refreshFooter();
    settle();
    EXPECT_EQ(UIScrollView_Refresh::footer(*users->tableView)->state(), RefreshStateNoMoreData);

    // A follow made on another screen shows at the next appearance.
    PostNotification(KeyNotification_FollowUnFollow, {{KeyInfo_Uid, Value(Json(20003))}, {KeyInfo_IsFollow, Value(Json(true))}});
    runUntilIdle();
    EXPECT_TRUE(users->needReloadData);
    EXPECT_EQ(users->arrayRecords[2].objectAs<ZUVPersonInfo>()->userRelation, 1);
}

TEST_F(SearchAllListsTest, AnEmptyFirstPageShowsThePlaceholderWhoseButtonReloads) {
    server.replyJson("GET", "/qvapi/GetSearchedYZBUsers", searchOk(Json::array()));
    auto anchors = openList<ZUVSearchAllLiveUsersController>("猫");
    auto failed = std::dynamic_pointer_cast<ZUVLoadFailedView>(anchors->tableView->tableFooterView());
    ASSERT_TRUE(failed);
    EXPECT_TRUE(UIScrollView_Refresh::header(*anchors->tableView)) << "the header stays";

    server.replyJson("GET", "/qvapi/GetSearchedYZBUsers", searchOk(searchList([](int64_t id) { return searchAnchor(id, 11); }, 880001, 2)));
    failed->blockAgainEvent();
    settle();
    EXPECT_EQ(anchors->arrayRecords.size(), 2u);
    EXPECT_FALSE(anchors->tableView->tableFooterView());
    EXPECT_EQ(queriesOf("/qvapi/GetSearchedYZBUsers").size(), 2u);
    auto row = visible<ZUVLiveFollowCell>(anchors->tableView, 1, 0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->noAnimatePulse);
    ASSERT_TRUE(row->imageViewLiveIcon->image());
    EXPECT_EQ(row->imageViewLiveIcon->image()->name(), "icon_onliveBack");
}

TEST_F(SearchAllListsTest, AnAnchorFollowFlipsAtOnceAndFailureFlipsBack) {
    signIn();
    server.replyJson("GET", "/qvapi/GetSearchedYZBUsers", searchOk(searchList([](int64_t id) { return searchAnchor(id, 10); }, 880001, 1)));
    server.replyJson("POST", "/qvapi/YzbFollowUser", R"({"errcode":-2})");
    auto anchors = openList<ZUVSearchAllLiveUsersController>("猫");
    auto row = visible<ZUVLiveFollowCell>(anchors->tableView, 0, 0);
    ASSERT_TRUE(row);
    row->buttonCareAdd->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(row->buttonCareCancle->isHidden());
    settle();
    std::vector<Json> sent;
    for (const auto& request : server.requests())
        if (request.path == "/qvapi/YzbFollowUser") sent.push_back(JsonParsing::parse(request.body));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("memberid", Json()), Json(880001)) << "the anchor id as a number";
    EXPECT_EQ(sent[0].value("token", Json()), Json("tok-search"));
    auto record = anchors->arrayRecords[0].objectAs<ZUVLiveFollowsInfo>();
    EXPECT_FALSE(record->isfocus);
    EXPECT_FALSE(record->followIng);
    EXPECT_FALSE(row->buttonCareAdd->isHidden());
    EXPECT_EQ(toast(), "关注失败");

    // A follow made in the anchor's room reaches the row.
    PostNotification(ZUVLiveFollowRequest::kFollowChangedNotification,
                     {{ZUVLiveFollowRequest::kInfoMemberId, Value(Json(880001))},
                      {ZUVLiveFollowRequest::kInfoIsFollow, Value(Json(true))}});
    EXPECT_TRUE(record->isfocus);
    row = visible<ZUVLiveFollowCell>(anchors->tableView, 0, 0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->buttonCareAdd->isHidden());
}

}  // namespace
