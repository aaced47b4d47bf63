// The follow tab and its dynamics page against a real server on 127.0.0.1:
// which page a user lands on, the tab bar's events, the feed's requests
// ("from" counting videos only, the stored refresh date), its placeholders,
// the new-dynamics banner, the notification walks and the upload strip.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonRecord.h"
#include "NSNotificationCenter.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Follow/ZUVDynamicController.h"
#include "UI/Follow/ZUVDynamicControllerModel.h"
#include "UI/Follow/ZUVDynamicUpdateNumberView.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Follow/ZUVNewestController.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVUploadView.h"
#include "UINavigationController.h"
#include "UIButton.h"
#include "UIProgressView.h"
#include "UIScreen.h"
#include "UIScrollView+Refresh.h"
#include "UITabBarController.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "UTF16.h"
#include "../Home/LoopbackPageTest.h"
#include "ButtonTitled.h"

namespace {

// The path that answer() scripts and feedQueries() filters by, so page-show events and other
// requests never count as feed loads.
constexpr const char* kFeedPath = "/qvapi/GetSelfFollowVideoList";
// Differs from the uploader 20001 that video() uses by default, so those videos belong to somebody
// else.
constexpr int64_t kViewer = 880001;

// Builds the follow tab inside a tab bar and a navigation stack, scripts the server's replies and
// reads the outcome from the pages' views and from the requests the server received. A test first
// signs in if it needs to and sets the reply, then calls openTab(), since opening already sends
// the first load. After each further step settle() lets replies and animations finish. Request
// lists grow over the whole test, so their sizes and indexes count from its start.
class FollowTabTest : public LoopbackPageTest {
protected:
    // The base decides when this runs. Every page the fixture holds has to be let go here, or it
    // would live on after that moment.
    void releasePages() override {
        navigation = nullptr;
        tabs = nullptr;
        follow = nullptr;
    }

    // Tests call this before openTab(); the one that signs in with the page already open posts
    // kLoginSuccessNotification afterwards.
    static void signIn() {
        ZUVLoginToken::setLoginToken("tok-follow", kViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kViewer;
        ZUVPersonInfo::setMyself(myself);
    }

    // A share count of 7 and a relation of 0 are the starting values the notification walks are
    // measured against: two shares make it 8, then 9.
    static Json video(int64_t vid, int64_t time, int64_t uid = 20001) {
        return {{"vid", vid},        {"uid", uid},         {"userNick", "up"},   {"width", 720},
                {"height", 900},     {"time", time},       {"mp4Url", "http://127.0.0.1/v.mp4"},
                {"favorCount", 3},   {"commentCount", 5},  {"shareCount", 7},    {"userRelation", 0},
                {"desc", "视频 " + std::to_string(vid)}};
    }
    // The anchor is the vid of the video the ad follows: ad(9066, 3003) lands right after v3003.
    // An anchor that matches no video in the reply leaves the ad out.
    static Json ad(int64_t adid, int64_t anchor) {
        return {{"adid", adid}, {"area", 6}, {"y", anchor}, {"title", "推广"}, {"nick", "广告主"}};
    }
    // Videos from `first`, one a minute older each, the newest at `newest`.
    void answer(int64_t first, int64_t count, int64_t newest, const Json& ads = Json::array(),
                const Json& dynamics = 3) {
        // A count of 0 gives an empty list while "dynamics" keeps its default of 3, so the same
        // call also shows that no banner comes up without videos.
        Json data = Json::array();
        for (int64_t i = 0; i < count; ++i) data.push_back(video(first + i, newest - 60 * i));
        server.replyJson("GET", kFeedPath,
                         Json{{"errcode", 0}, {"data", data}, {"adInfo", ads}, {"dynamics", dynamics}}.dump());
    }
    void answerBody(const Json& body) { server.replyJson("GET", kFeedPath, body.dump()); }

    // The follow tab as tab 1 of a tab bar at the root of the app's stack.
    void openTab(bool selectFollow = true) {
        // The first appearance happens in here, so the sign-in state and the server's reply have
        // to be set before the call.
        follow = ZUVMainFollowController::create();
        tabs = UITabBarController::create();
        tabs->setViewControllers({UIViewController::create(), follow, UIViewController::create()}, false);
        tabs->setSelectedIndex(selectFollow ? 1 : 0);
        navigation = UINavigationController::createWithRootViewController(tabs);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
    }
    void settle() {
        // Replies come in first, then the clock moves past short animations; the second
        // runUntilIdle() takes up whatever the time step and the layout started. Each call uses up
        // one second, which the tests with timed banners and strips must count in.
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // The task ends its upload well, having published video 4001.
    void finishUpload() {
        // The video and the final states are in the task before the notification goes out, so a
        // page that handles it finds a finished upload. The settle() at the end means one second
        // has passed when this returns.
        auto task = ZUVUploadTask::sharedInstance();
        task->setVideoInfo(JsonRecord::recordFromJson<ZUVViedoInfo>(video(4001, 1'700'000'500, kViewer)));
        task->setState(ZUVUploadStateIdle);
        task->setUploading(false);
        PostNotification(ZUVUploadTask::kUploadNotification, {{"success", Value(Json(true))}});
        settle();
    }
    std::shared_ptr<ZUVDynamicController> feed() const { return follow->controllerDynamic(); }
    // The model's own list, not a copy, so what it shows changes with every load.
    const Value::List& rows() const { return feed()->modelController()->arrayItems; }
    // Gives the order of videos and ads as one string, such as "v3001 v3002 a9066". objectAs() is
    // tried for each type in turn, since both kinds share the list.
    std::string shown() const {
        std::string text;
        for (const Value& entry : rows()) {
            if (!text.empty()) text += " ";
            if (auto item = entry.objectAs<ZUVViedoInfo>()) text += "v" + std::to_string(item->vid);
            else if (auto item = entry.objectAs<ZUVAdInfo>()) text += "a" + std::to_string(item->adid);
        }
        return text;
    }
    std::vector<QueryPairs> feedQueries() const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == kFeedPath) queries.push_back(queryPairs(request.query));
        return queries;
    }
    // Each "e3002" that reached the server, as "position route".
    std::vector<std::string> pageShows() {
        // Lets events still under way reach the server before they are counted, so callers need no
        // settle() for that.
        runUntilIdle();
        std::vector<std::string> found;
        for (const auto& request : server.requests()) {
            if (request.path != "/qvapi/Statistics") continue;
            QueryPairs query = queryPairs(request.query);
            if (queryValue(query, "e") == "e3002")
                found.push_back(queryValue(query, "pos") + " " + queryValue(query, "route"));
        }
        return found;
    }
    UIViewPtr footerView() const { return feed()->tableView()->tableFooterView(); }
    std::shared_ptr<RefreshHeader> header() const { return UIScrollView_Refresh::header(*feed()->tableView()); }
    std::shared_ptr<RefreshFooter> footer() const { return UIScrollView_Refresh::footer(*feed()->tableView()); }
    // Collects every banner, not just the first, so a second one left on the page would change the
    // count.
    std::vector<std::shared_ptr<ZUVDynamicUpdateNumberView>> banners() const {
        std::vector<std::shared_ptr<ZUVDynamicUpdateNumberView>> found;
        for (const auto& view : feed()->view()->subviews())
            if (auto banner = std::dynamic_pointer_cast<ZUVDynamicUpdateNumberView>(view)) found.push_back(banner);
        return found;
    }
    // The last subview is the frontmost, so the loop keeps the last alert it meets; null when none
    // is up.
    std::shared_ptr<ZUVAlert> alertOnTop() const {
        std::shared_ptr<ZUVAlert> newest;
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) newest = alert;
        return newest;
    }
    // Presses the button titled `title` of the alert on top.
    void pressAlertButton(const std::string& title) {
        // A failed ASSERT leaves only this helper; the calling test goes on. The second at the end
        // gives the alert time to close.
        auto alert = alertOnTop();
        ASSERT_TRUE(alert);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        alert->buttonClick(button);
        advance(1);
    }
    static std::string toastText() {
        return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : std::string();
    }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<ZUVMainFollowController> follow;
};

TEST_F(FollowTabTest, SignedOutTheTabLandsOnTheSuggestedUsersAndAsksNothing) {
    openTab();
    EXPECT_EQ(follow->titleView()->selectIndex(), 1);
    // The suggested users are page 1 of a sideways scroller, one screen width to the right of the
    // feed.
    EXPECT_EQ(follow->scrollView()->contentOffset().x, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_EQ(pageShows(), std::vector<std::string>{"A19 A17:103_A19"});
    EXPECT_TRUE(feedQueries().empty());
    EXPECT_FALSE(follow->dynamicControllerShowingNow());
    // In UIKit a tap on the status bar scrolls nothing when several scroll views on screen accept
    // it, so only the table of the shown page may.
    EXPECT_TRUE(follow->controllerNewest()->tableView()->scrollsToTop);
    EXPECT_FALSE(feed()->tableView()->scrollsToTop);

    // The feed shows the not-signed-in placeholder and no refresh controls.
    follow->clickTitleView_toScollPageToIndex(0);
    follow->titleView()->setSelectIndex(0);
    settle();
    EXPECT_EQ(footerView(), feed()->holderViewNoLogin());
    EXPECT_FALSE(header());
    EXPECT_TRUE(feedQueries().empty());
    EXPECT_EQ(pageShows().back(), "A18 A17:102_A18");
}

TEST_F(FollowTabTest, SignedInTheFeedLoadsItsFirstPageAndRemembersTheNewestVideo) {
    signIn();
    // Ad 9067 is anchored to 4444, which is not among 3001 to 3020, so the list holds 20 videos
    // and one ad: 21 rows.
    answer(3001, 20, 1'700'000'000, Json::array({ad(9066, 3003), ad(9067, 4444)}), 5);
    openTab();
    EXPECT_EQ(follow->titleView()->selectIndex(), 0);
    EXPECT_TRUE(pageShows().empty()) << "a signed-in first appearance sends no page-show event";
    ASSERT_EQ(feedQueries().size(), 1u);
    const QueryPairs first = feedQueries()[0];
    EXPECT_EQ(queryValue(first, "from"), "0");
    EXPECT_EQ(queryValue(first, "cnt"), "20");
    EXPECT_EQ(queryValue(first, "lastVideoTime"), "0");
    EXPECT_EQ(queryValue(first, "lastFirstVideoTime"), "0");
    EXPECT_EQ(queryValue(first, "token"), "tok-follow");
    EXPECT_EQ(rows().size(), 21u);
    EXPECT_EQ(shown().substr(0, 23), "v3001 v3002 v3003 a9066");
    EXPECT_EQ(footerView(), nullptr);
    ASSERT_TRUE(footer());
    EXPECT_EQ(ZUVDataManager::dateUpdateFollowDynamic(), 1'700'000'000);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners()[0]->labelNumber()->text(), "更新了5条动态");
    EXPECT_TRUE(follow->dynamicControllerShowingNow());

    // The next page counts videos only and goes on after the last one.
    answer(3021, 2, 1'699'990'000);
    footer()->beginRefreshing();
    settle();
    ASSERT_EQ(feedQueries().size(), 2u);
    // 20 and not 21: the ad takes a row but is not counted. The last video is 19 minutes older
    // than the newest, so the time sent is 1700000000 - 1140 = 1699998860.
    EXPECT_EQ(queryValue(feedQueries()[1], "from"), "20");
    EXPECT_EQ(queryValue(feedQueries()[1], "lastVideoTime"), std::to_string(1'700'000'000 - 19 * 60));
    EXPECT_FALSE(hasKey(feedQueries()[1], "lastFirstVideoTime"));
    EXPECT_EQ(rows().size(), 23u);

    // An empty next page ends the list; a refresh clears that and sends the
    // stored date in whole seconds.
    answer(0, 0, 0);
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);
    // Rounded, not cut off: 1700000000.6 is sent as 1700000001.
    ZUVDataManager::setDateUpdateFollowDynamic(1'700'000'000.6);
    answer(3101, 1, 1'700'000'100);
    follow->changeToolBarAgainSelect();
    settle();
    // The first load, two further pages and this refresh. The refresh replaces the rows, so only
    // v3101 is left of the 23.
    ASSERT_EQ(feedQueries().size(), 4u);
    EXPECT_EQ(queryValue(feedQueries()[3], "lastFirstVideoTime"), "1700000001");
    EXPECT_EQ(shown(), "v3101");
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);
    EXPECT_EQ(pageShows(), std::vector<std::string>{"A18 A17:102_A18"}) << "the repeated tap's page-show event";

    // The banner slides away after 3 s.
    advance(4);
    EXPECT_TRUE(banners().empty());
}

TEST_F(FollowTabTest, PlaceholdersFollowTheOutcomeAndTheStoredDateStays) {
    signIn();
    // A date from an earlier visit; a reply without videos must not overwrite it, or the next
    // refresh would send the wrong starting point.
    ZUVDataManager::setDateUpdateFollowDynamic(1'600'000'000);
    answer(0, 0, 0);
    openTab();
    EXPECT_EQ(footerView(), feed()->holderViewNoFollow());
    EXPECT_FALSE(footer()) << "an empty first page attaches no load-more footer";
    EXPECT_TRUE(banners().empty());
    EXPECT_EQ(ZUVDataManager::dateUpdateFollowDynamic(), 1'600'000'000);

    // "马上去关注" turns the tab to the suggested users.
    feed()->holderViewNoFollow()->blockButtonEvent();
    settle();
    EXPECT_EQ(follow->titleView()->selectIndex(), 1);
    EXPECT_EQ(pageShows(), std::vector<std::string>{"A19 A17:103_A19"});

    // Data of the wrong shapes read as no videos; a failure with an empty
    // list shows the network placeholder, with rows it keeps them.
    follow->clickTitleView_toScollPageToIndex(0);
    follow->titleView()->setSelectIndex(0);
    // An object, a string and a null in place of the list. Each also claims 4 new dynamics, yet
    // without a video to show there is no banner.
    for (const Json& data : {Json::object(), Json("videos"), Json(nullptr)}) {
        answerBody({{"errcode", 0}, {"data", data}, {"dynamics", 4}});
        feed()->changeToolBarAgainSelect();
        settle();
        EXPECT_EQ(footerView(), feed()->holderViewNoFollow()) << data.dump();
        EXPECT_TRUE(banners().empty()) << data.dump();
    }
    answerBody({{"errcode", -1}, {"errmsg", "busy"}});
    feed()->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(footerView(), feed()->holderViewNetFailed());
    answer(3001, 2, 1'700'000'000, Json::array(), "5");
    feed()->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(shown(), "v3001 v3002");
    EXPECT_TRUE(banners().empty()) << "\"dynamics\" as text counts as none";
    // The same failure as above, but now two rows are loaded: they stay, and no placeholder is put
    // below them.
    answerBody({{"errcode", -1}});
    feed()->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(shown(), "v3001 v3002");
    EXPECT_EQ(footerView(), nullptr);
}

TEST_F(FollowTabTest, TitlesSwipesUploadsAndTheOtherTab) {
    signIn();
    answer(3001, 3, 1'700'000'000);
    openTab();
    // Tapping the selected title changes nothing.
    follow->titleView()->clickCompletion(0, true);
    settle();
    EXPECT_TRUE(pageShows().empty());

    // A swipe starts the page once, without a page-show event.
    follow->scrollView()->setContentOffset(CGPointMake(375, 0));
    follow->titleView()->setSelectIndex(1);
    follow->scrollViewDidScroll(follow->scrollView());
    settle();
    EXPECT_TRUE(pageShows().empty());
    EXPECT_FALSE(feed()->tableView()->scrollsToTop);

    // An upload on "推荐" turns to "动态" with one event; on "动态" nothing.
    follow->changeIndexForUoloadVideo();
    settle();
    EXPECT_EQ(follow->titleView()->selectIndex(), 0);
    EXPECT_EQ(pageShows(), std::vector<std::string>{"A18 A17:102_A18"});
    follow->changeIndexForUoloadVideo();
    settle();
    EXPECT_EQ(pageShows().size(), 1u);

    // Another tab selected: the feed is not on screen.
    tabs->setSelectedIndex(0);
    settle();
    EXPECT_FALSE(follow->dynamicControllerShowingNow());
}

TEST_F(FollowTabTest, WalksChangeRecordsAndAShareReloadsOnlyOnScreen) {
    signIn();
    answer(3001, 2, 1'700'000'000);
    openTab();
    // The walks change this record in place, so the pointer taken here shows each new value
    // without reading the list again.
    auto first = rows()[0].objectAs<ZUVViedoInfo>();
    PostNotification(ZUVVideoRowsSync::kFollowUnFollowNotification,
                     {{"KeyInfo_Uid", Value(Json(20001))}, {"KeyInfo_IsFollow", Value(Json(true))}});
    settle();
    EXPECT_EQ(first->userRelation, 1);
    EXPECT_TRUE(first->followBecauseOneClick);
    EXPECT_EQ(rows()[1].objectAs<ZUVViedoInfo>()->userRelation, 1) << "every row of the uploader";
    // A follow only marks the list for a later reload, even on screen. The share that comes next
    // reloads at once and clears the mark.
    EXPECT_TRUE(feed()->modelController()->needReloadData);

    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(3001))}});
    settle();
    EXPECT_EQ(first->shareCount, 8);
    EXPECT_FALSE(feed()->modelController()->needReloadData) << "on screen: reloaded at once";

    tabs->setSelectedIndex(0);
    settle();
    PostNotification(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(3001))}});
    settle();
    EXPECT_EQ(first->shareCount, 9);
    EXPECT_TRUE(feed()->modelController()->needReloadData) << "off screen: shown at the next appearance";
}

TEST_F(FollowTabTest, AHugeReplyLoadsAndScrollsAndAHugeDescriptionStaysBounded) {
    signIn();
    // Far more entries than a page may hold; the surplus is dropped and the load still succeeds.
    constexpr int64_t kEntries = 50'000;
    Json data = Json::array();
    for (int64_t i = 0; i < kEntries; ++i) data.push_back(video(100'000 + i, 1'700'000'000 - i));
    // size() counts bytes. Each repeat is 16 bytes of UTF-8 but 6 UTF-16 units, so 65536 repeats
    // make 1048576 bytes and 393216 units; the limit checked at the end is in UTF-16 units.
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "很长的描述 ";
    data[0]["des"] = huge;
    answerBody({{"errcode", 0}, {"data", data}, {"adInfo", Json::array()}, {"dynamics", 0}});
    openTab();
    ASSERT_EQ(rows().size(), ZUVReplyList::kMostPerPage) << "the reply is cut to a page";

    auto table = feed()->tableView();
    const double firstRow = feed()->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_LT(firstRow, 3 * UIScreen::mainScreen()->bounds().size.height) << "the description is cut, not the list";

    // Down to the end of the list and back: only the rows in view are made.
    for (double offset : {table->contentSize().height / 2, table->contentSize().height, 0.0}) {
        // The furthest offset is the content height less the visible height. The subtraction turns
        // negative for the last entry, 0.0, and is raised to 0, the top of the list.
        table->setContentOffset(CGPointMake(0, std::max(0.0, offset - table->bounds().size.height)));
        window->layoutIfNeeded();
        ASSERT_FALSE(table->visibleCells().empty());
        EXPECT_LE(table->visibleCells().size(), 10u);
    }
    const auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front().row, 0);
    auto cell = std::dynamic_pointer_cast<ZUVFollowViedoCell>(table->cellForRowAtIndexPath(visible.front()));
    ASSERT_TRUE(cell);
    // At or just under the limit: the text was cut close to it and not dropped altogether.
    const std::size_t shownUnits = UTF16::length(cell->labelDescViedo()->text());
    EXPECT_LE(shownUnits, ZUVFollowViedoCell::kDescriptionLimit);
    EXPECT_GT(shownUnits, ZUVFollowViedoCell::kDescriptionLimit - 10);
}

TEST_F(FollowTabTest, SigningInOnScreenLoadsAtOnceAndSigningOutEmpties) {
    openTab();
    follow->clickTitleView_toScollPageToIndex(0);
    follow->titleView()->setSelectIndex(0);
    settle();
    // Set before the sign-in, because the load starts as soon as the page hears of it.
    answer(3001, 2, 1'700'000'000);
    signIn();
    PostNotification(ZUVLoginService::kLoginSuccessNotification);
    settle();
    // Exactly one load, though both the login state and the notification tell of the sign-in.
    EXPECT_EQ(feedQueries().size(), 1u);
    EXPECT_EQ(shown(), "v3001 v3002");

    // No notification is posted by the test here; resetting the login is enough for the page to
    // drop its rows, its loaded mark and its refresh controls.
    ZUVLoginToken::logoutResetToken();
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    settle();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(feed()->modelController()->hasLoadInfo);
    EXPECT_EQ(footerView(), feed()->holderViewNoLogin());
    EXPECT_FALSE(header());
    EXPECT_FALSE(footer());
}

TEST_F(FollowTabTest, TheBannerSaysHowManyWithinAWidthCap) {
    EXPECT_EQ(ZUVDynamicUpdateNumberView::updateText(0), "");
    EXPECT_EQ(ZUVDynamicUpdateNumberView::updateText(5), "更新了5条动态");
    EXPECT_EQ(ZUVDynamicUpdateNumberView::updateText(99), "更新了99条动态");
    // 99 is the last number spelled out; from 100 on the text only says there are many.
    EXPECT_EQ(ZUVDynamicUpdateNumberView::updateText(100), "更新了好多条动态");
    auto banner = ZUVDynamicUpdateNumberView::create(CGRectMake(0, 0, 375, 42));
    banner->showUpdateNumber(0);
    EXPECT_EQ(banner->labelNumber()->text(), "");
    EXPECT_EQ(banner->backgroundWidth(), ZUVDynamicUpdateNumberView::kStartWidth);
    banner->showUpdateNumber(7);
    EXPECT_GT(banner->backgroundWidth(), ZUVDynamicUpdateNumberView::kTextPadding);
    // The cap is 0.8 * 375 = 300. Whatever the width, the background is centred: a width of 200
    // would start at 87.5.
    EXPECT_LE(banner->backgroundWidth(), 0.8 * 375);
    EXPECT_EQ(banner->imageViewBg()->frame().size.width, banner->backgroundWidth());
    EXPECT_EQ(banner->imageViewBg()->frame().origin.x, (375 - banner->backgroundWidth()) / 2);

    struct Case {
        Json dynamics;
        uint64_t count;
    };
    // Only a number counts: text and null read as 0, as do negative values and 1e300, which is
    // beyond 64 bits. 2.5 loses its fraction, and the largest unsigned 64-bit value comes through
    // whole.
    for (const Case& c : {Case{5, 5}, Case{-3, 0}, Case{"5", 0}, Case{nullptr, 0}, Case{2.5, 2}, Case{1e300, 0},
                          Case{Json(18446744073709551615ull), 18446744073709551615ull}})
        EXPECT_EQ(ZUVDynamicControllerModel::dynamicsCount({{"dynamics", c.dynamics}}), c.count) << c.dynamics.dump();
    EXPECT_EQ(ZUVDynamicControllerModel::dynamicsCount(Json::array()), 0u);
}

TEST_F(FollowTabTest, TheUploadStripFollowsTheTask) {
    signIn();
    answer(3001, 2, 1'700'000'000);
    auto task = ZUVUploadTask::sharedInstance();
    openTab();
    auto strip = feed()->uploadView();
    EXPECT_EQ(feed()->uploadStripHeight(), 0);

    // The upload begins: the strip slides in, uploading, then shows progress.
    task->setState(ZUVUploadStateUploading);
    task->setUploading(true);
    settle();
    EXPECT_EQ(feed()->uploadStripHeight(), ZUVDynamicController::kUploadStripHeight);
    EXPECT_EQ(strip->frame().size.height, ZUVDynamicController::kUploadStripHeight);
    EXPECT_EQ(feed()->bgTableView()->frame().origin.y, ZUVDynamicController::kUploadStripHeight);
    EXPECT_EQ(strip->labelStatus()->text(), ZUVUploadView::kUploadingText);
    // Progress is stored in the task and also sent along, so both sources agree.
    task->setProgress(0.4);
    PostNotification(ZUVUploadTask::kUploadNotification, {{"progress", Value(Json(0.4))}});
    settle();
    EXPECT_FLOAT_EQ(strip->progressView()->progress(), 0.4f);

    // Refused content: the toast and the failed strip; retry with nothing to
    // restart says so.
    PostNotification(ZUVUploadTask::kUploadNotification,
                     {{"success", Value(Json(false))}, {"errorCode", Value(Json(-15))}});
    settle();
    // The failure's errorCode of -15 selects this text; the strip turns to failed as well.
    EXPECT_EQ(toastText(), ZUVDynamicController::kRefusedContentText);
    EXPECT_EQ(strip->type(), ZUVUploadViewTypeFailed);
    strip->buttonRefresh()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(toastText(), ZUVDynamicController::kRetryFailedText);

    // The daily limit names the user's limit.
    PostNotification(ZUVUploadTask::kTouchLimitNotification);
    settle();
    auto limit = alertOnTop();
    ASSERT_TRUE(limit);
    EXPECT_NE(limit->message().value_or("").find(std::to_string(ZUVDataManager::maxVideoCount()) + "个视频"),
              std::string::npos);
    pressAlertButton("确定");

    // Delete asks; "取消" keeps the strip.
    strip->buttonDelete()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto question = alertOnTop();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message(), std::string(ZUVDynamicController::kDeleteQuestion));
    pressAlertButton("取消");
    EXPECT_EQ(feed()->uploadStripHeight(), ZUVDynamicController::kUploadStripHeight);

    // Success: the video becomes row 0 and the strip closes 5 s later.
    finishUpload();
    EXPECT_EQ(strip->type(), ZUVUploadViewTypeSucceeded);
    // The published video goes in front without a new load. It raises the video count from 2 to 3,
    // so the "from" of the next page moves on by one.
    EXPECT_EQ(shown(), "v4001 v3001 v3002");
    EXPECT_EQ(feed()->modelController()->videoCount(), 3) << "the next page counts the uploaded video";
    // settle() inside finishUpload() has used one second, so this is 3 s after the success; the
    // next step makes it 6, past the 5 s.
    advance(2);
    EXPECT_EQ(feed()->uploadStripHeight(), ZUVDynamicController::kUploadStripHeight) << "3 s after the success";
    advance(3);
    EXPECT_EQ(feed()->uploadStripHeight(), 0);
}

TEST_F(FollowTabTest, AnUploadThatBeganBeforeThePageShowsItsStripAndItsEnd) {
    signIn();
    answer(3001, 2, 1'700'000'000);
    auto task = ZUVUploadTask::sharedInstance();
    // The upload that selects the follow tab begins before the page is made.
    task->setState(ZUVUploadStateUploading);
    task->setProgress(0.25);
    task->setUploading(true);
    openTab();
    auto strip = feed()->uploadView();
    EXPECT_EQ(feed()->uploadStripHeight(), ZUVDynamicController::kUploadStripHeight);
    EXPECT_EQ(strip->labelStatus()->text(), ZUVUploadView::kUploadingText);
    EXPECT_FLOAT_EQ(strip->progressView()->progress(), 0.25f);

    finishUpload();
    EXPECT_EQ(strip->type(), ZUVUploadViewTypeSucceeded);
    EXPECT_EQ(feed()->uploadStripHeight(), ZUVDynamicController::kUploadStripHeight);
    // With the second spent in finishUpload() this is 6 s after the success.
    advance(5);
    EXPECT_EQ(feed()->uploadStripHeight(), 0);
}

}  // namespace
