// The mine tab: its rows signed in and out, what taps open, the counts the
// notifications change, the bar fading in, the details request and its
// failure alert, and the background upload as a real server receives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Badge/MBadgeView.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Finger.h"
#include "LoopbackServer.h"
#include "RequestStubs.h"
#include "URLError.h"
#include "UI/Follow/ZUVUserFollowController.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserVideoController.h"
#include "UI/PersonalCenter/Views/ZUVPersonalBasicCell.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/ZUVDownloadCenter.h"
#include "UI/Draft/ZUVVideoDraftViewController.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UITabBarController.h"

namespace {

// Shows the mine tab inside a tab bar and a navigation controller and checks its table, header,
// segment and bar against a known user. SetUp signs that user in and stubs the details reply; a
// test that needs another state changes the login state, the shared record or the reply before the
// tab loads. showMine builds the controllers, after which needReloadMyCenterData and runUntilIdle
// bring in the counts. The row helpers call the table's data source and delegate methods directly,
// while the finger tests need the views on screen. The upload tests swap the stubs for a local
// server.
class MyCenterTest : public LoginServiceTestFixture {
protected:
    // The token, the signed-in record and the details reply all carry this one id, so they
    // describe the same user.
    static constexpr int64_t kUid = 4242;

    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        signIn();
        answerDetails({{"errcode", 0}, {"data", details()}});
    }

    // Sets up the token, the login state and the shared record together. It posts no notification,
    // so a tab that already exists learns of the sign-in only when a test posts
    // LoginSuccessNotification.
    void signIn() {
        ZUVLoginToken::setLoginToken("tok-4242", kUid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kUid;
        myself->nick = "小明";
        ZUVPersonInfo::setMyself(myself);
    }

    // The values are picked to tell the outputs apart: 12345 fans exercise the shortened form
    // "1.23万", and a biAmount of 0 the empty coin text.
    static Json details() {
        return {{"uid", kUid},         {"nick", "小明"},       {"sign", "一句话"},   {"gender", 2},
                {"followCount", 3},    {"fansCount", 12345},   {"videoCount", 7},    {"favorCount", 2},
                {"likeCountAll", 15},  {"playCountAll", 900},  {"biAmount", 0},      {"vipFlag", 1}};
    }

    // A later call replaces the reply, which lets a test change the answer between two loads.
    void answerDetails(const Json& reply) { answer("GetUserDetailInfo", StubbedReply::json(reply)); }

    // The tab bar (mine at index 3, selected) as the root of the app's
    // navigation controller, in the window.
    void showMine() {
        mine = ZUVMyCenterController::create();
        tabs = UITabBarController::create();
        std::vector<UIViewControllerPtr> pages;
        // Three plain pages fill indexes 0 to 2, which puts the tab under test at 3.
        for (int i = 0; i < 3; ++i) pages.push_back(ZUVBaseViewController::create());
        pages.push_back(mine);
        tabs->setViewControllers(pages, false);
        // Comes after the pages are set, because index 3 does not exist before.
        tabs->setSelectedIndex(3);
        navigation = ZUVBaseNavigationController::createWithRootViewController(tabs);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }

    // Asks the data source for a newly configured cell, so the row need not be on screen and the
    // result reflects the state at the time of the call. The section comes first here, while
    // indexPathForRow takes the row first. The result is null if the cell is of another class.
    std::shared_ptr<ZUVPersonalBasicCell> row(int64_t section, int64_t index) {
        auto table = mine->tableView();
        return std::dynamic_pointer_cast<ZUVPersonalBasicCell>(
            mine->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(index, section)));
    }

    void tapRow(int64_t section, int64_t index) {
        mine->didSelectRowAtIndexPath(mine->tableView(), NSIndexPath::indexPathForRow(index, section));
        // Waits slightly longer than the navigation transition, so the pushed page is on top when
        // this returns.
        advance(UINavigationControllerTransitionDuration + 0.01);
    }

    // The sign-in page is presented over the stack, while the other pages are pushed onto it. This
    // and top() therefore tell the two outcomes apart.
    bool signInShown() const { return navigation->presentedViewController() != nullptr; }
    UIViewControllerPtr top() const { return navigation->topViewController(); }

    void scrollTo(double y) {
        mine->tableView()->setContentOffset(CGPointMake(0, y));
        // The handler is called by hand, so the checks after it do not depend on the table
        // reporting the new offset.
        mine->scrollViewDidScroll(mine->tableView());
    }

    std::shared_ptr<ZUVMyCenterController> mine;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(MyCenterTest, RowsWithAndWithoutTheSnatchSwitchAndTheirAccessories) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        // Set before the tab is built, so each round starts with its own value of the switch.
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"hideDuobaoBtn", hidden ? 1 : 0}});
        showMine();
        mine->needReloadMyCenterData();
        runUntilIdle();
        ASSERT_EQ(mine->numberOfSectionsInTableView(mine->tableView()), 4);
        EXPECT_EQ(mine->numberOfRowsInSection(mine->tableView(), 0), 1);
        EXPECT_EQ(mine->numberOfRowsInSection(mine->tableView(), 1), hidden ? 3 : 4);
        EXPECT_EQ(mine->numberOfRowsInSection(mine->tableView(), 2), 4);
        EXPECT_EQ(mine->numberOfRowsInSection(mine->tableView(), 3), 1);
        // Without the snatch row the section has three rows instead of four, and the coin row
        // moves up from index 1 to 0.
        const int64_t coin = hidden ? 0 : 1;
        EXPECT_EQ(row(1, coin)->itemTitle()->text(), "Pivra币");
        EXPECT_EQ(row(1, coin)->accessoryLabel()->text(), "") << "no coins, no text";
        if (!hidden) {
            EXPECT_EQ(row(1, 0)->accessoryLabel()->attributedText()->string(), "已打赏0Pivra币  中奖0元");
        }
        EXPECT_EQ(row(2, 0)->accessoryLabel()->text(), "3");
        // 12345 is 1.2345 times ten thousand, shown with two decimals.
        EXPECT_EQ(row(2, 1)->accessoryLabel()->text(), "1.23万");
        EXPECT_TRUE(row(2, 3)->bottomLine()->isHidden()) << "the last row of its section";
        EXPECT_FALSE(row(2, 2)->bottomLine()->isHidden());
        EXPECT_EQ(row(3, 0)->itemTitle()->text(), "设置");
    }
    // From here on, mine is the tab built in the last round, the one with the snatch row hidden.
    EXPECT_EQ(mine->tableHeader()->nickName()->text(), "小明");
    EXPECT_EQ(mine->tableHeader()->detailLabel()->text(), "获得15个点赞  900次播放");
    EXPECT_FALSE(mine->tableHeader()->imageViewVip()->isHidden());
    EXPECT_EQ(mine->segmentView()->btnDataSource(), (std::vector<std::string>{"7", "2"}));
    EXPECT_EQ(mine->tableHeader()->frame().size.height, 224 + 45);
}

TEST_F(MyCenterTest, SignedOutTheAccountRowsOpenTheSignInPageAndTheOthersTheirPages) {
    // The login state and the record are both cleared before the tab is built, undoing what SetUp
    // did.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    ZUVPersonInfo::setMyself(nullptr);
    showMine();
    EXPECT_EQ(mine->navBarView()->title(), "未登录");
    // With no user there are no counts to show, so the segment carries captions in their place.
    EXPECT_EQ(mine->segmentView()->btnDataSource(), (std::vector<std::string>{"发布的视频", "收藏的视频"}));
    mine->needReloadMyCenterData();
    runUntilIdle();
    EXPECT_EQ(requestsTo("/qvapi/GetUserDetailInfo"), 0u) << "signed out, the tab loads nothing";

    // One tap and its expected outcome: signIn true means the sign-in page is presented, false
    // means a page is pushed.
    struct Case {
        const char* name;
        std::function<void()> tap;
        bool signIn;
    };
    auto self = this;
    std::vector<Case> cases{
        {"reward", [self] { self->tapRow(1, 0); }, true},
        {"coins", [self] { self->tapRow(1, 1); }, true},
        {"follow", [self] { self->tapRow(2, 0); }, true},
        {"fans", [self] { self->tapRow(2, 1); }, true},
        {"segment", [self] { self->mine->selectIndex(*self->mine->segmentView(), 1); }, true},
        {"avatar", [self] { self->mine->tapUserIcon(nullptr); }, true},
        {"background", [self] { self->mine->tapbackImageView(); }, true},
        {"drafts", [self] { self->tapRow(1, 2); }, false},
        {"downloads", [self] { self->tapRow(2, 3); }, false},
        {"settings", [self] { self->tapRow(3, 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        advance(1);
        // The two checks together demand exactly one outcome: a presented sign-in page with the
        // tabs still on top, or a pushed page and no sign-in page.
        EXPECT_EQ(signInShown(), c.signIn);
        EXPECT_EQ(top() != tabs, !c.signIn);
        // Each case has to start from the bare tabs, otherwise the page left by one tap would be
        // counted for the next.
        if (signInShown()) navigation->dismissViewControllerAnimated(false);
        if (top() != tabs) navigation->popToRootViewControllerAnimated(false);
        advance(1);
    }
}

TEST_F(MyCenterTest, TheSegmentShowsInItsRowAndAFingerOnItOpensTheVideoLists) {
    // Both list pages are really opened below, so each gets an empty but successful reply.
    answer(ZUVUserVideoController::kApiKey, StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    answer(ZUVUserFavorVideoController::kApiKey, StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    showMine();
    mine->needReloadMyCenterData();
    runUntilIdle();
    auto segment = mine->segmentView();
    // The finger taps at screen positions, so it can only reach a segment that is in the window.
    ASSERT_EQ(segment->window(), window) << "the segment is in its row on screen";
    EXPECT_EQ(segment->btnDataSource(), (std::vector<std::string>{"7", "2"}));

    Finger finger;
    ASSERT_EQ(segment->buttons().size(), 2u);
    finger.tap(segment->buttons()[0]);
    advance(UINavigationControllerTransitionDuration + 0.01);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVUserVideoController>(top()));
    navigation->popToRootViewControllerAnimated(false);
    runUntilIdle();
    finger.tap(segment->buttons()[1]);
    advance(UINavigationControllerTransitionDuration + 0.01);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVUserFavorVideoController>(top()));
}

TEST_F(MyCenterTest, SignedInTheRowsPushTheirPages) {
    // The balance page asks for its products when it shows.
    answer("GetRechargeRankList", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    // So do the follow and fans lists.
    answer("GetFollowListForUser", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    answer("GetFansListForUser", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    showMine();
    tapRow(1, 1);
    auto coins = std::dynamic_pointer_cast<ZUVCoinBanlaceController>(top());
    ASSERT_TRUE(coins);
    // The route given to the page must come back as "pos" in the statistics query, which is
    // checked next.
    EXPECT_EQ(coins->route, "A05:110");
    runUntilIdle();
    bool recorded = false;
    // Other events may be recorded as well, so one matching query among them is enough.
    for (const auto& query : statisticsQueries())
        recorded |= queryValue(query, "e") == "e3001" && queryValue(query, "pos") == "A05:110";
    EXPECT_TRUE(recorded);
    navigation->popToRootViewControllerAnimated(false);

    tapRow(1, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVVideoDraftViewController>(top()));
    navigation->popToRootViewControllerAnimated(false);

    tapRow(2, 0);
    auto follows = std::dynamic_pointer_cast<ZUVUserFollowController>(top());
    ASSERT_TRUE(follows);
    EXPECT_EQ(follows->delegate(), std::static_pointer_cast<ZUVUserFollowControllerDelegate>(mine));
    navigation->popToRootViewControllerAnimated(false);

    tapRow(3, 0);
    auto settings = std::dynamic_pointer_cast<ZUVSettingController>(top());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->settingVcDelegate(), std::static_pointer_cast<ZUVSettingControllerDelegate>(mine));
    // The settings page's report is made by hand. The new name has to reach both the header and
    // the bar title.
    mine->settingVcNickChange(settings, "小红");
    EXPECT_EQ(mine->tableHeader()->nickName()->text(), "小红");
    EXPECT_EQ(mine->navBarView()->title(), "小红");
}

TEST_F(MyCenterTest, FollowAndFavourNotificationsMoveTheCountsNeverBelowZero) {
    // Replaces the default counts of 3 and 2 by zeros before the load, so that the first "cut"
    // would go below zero.
    answerDetails({{"errcode", 0}, {"data", {{"uid", kUid}, {"followCount", 0}, {"favorCount", 0}}}});
    showMine();
    mine->needReloadMyCenterData();
    runUntilIdle();
    ASSERT_TRUE(mine->userInfo());
    PostNotification("FollowOrCancelFollow", {{"follow_count", Value(Json("cut"))}});
    EXPECT_EQ(mine->userInfo()->followCount, 0);
    // Two steps up from 0 give 2, in the record and in the row's text.
    PostNotification("FollowOrCancelFollow", {{"follow_count", Value(Json("add"))}});
    PostNotification("FollowOrCancelFollow", {{"follow_count", Value(Json("add"))}});
    EXPECT_EQ(mine->userInfo()->followCount, 2);
    EXPECT_EQ(row(2, 0)->accessoryLabel()->text(), "2");

    // The favour count follows the same rule with a flag: false takes one away but stops at 0,
    // true adds one. The result appears in the segment's second button.
    PostNotification("KeyNotification_CountFavor", {{"KeyInfo_IsFavor", Value(Json(false))}});
    EXPECT_EQ(mine->userInfo()->favorCount, 0);
    PostNotification("KeyNotification_CountFavor", {{"KeyInfo_IsFavor", Value(Json(true))}});
    EXPECT_EQ(mine->segmentView()->btnDataSource()[1], "1");

    // Signing out and in again observes each notification once.
    ZUVLoginToken::signOut();
    EXPECT_FALSE(mine->userInfo());
    EXPECT_EQ(mine->tableHeader()->nickName()->text(), "未登录");
    EXPECT_EQ(mine->segmentView()->btnDataSource(), (std::vector<std::string>{"发布的视频", "喜欢的视频"}));
    signIn();
    // The notification makes the tab load the details itself. The reply still has a followCount of
    // 0, so one "add" must give 1; a second observer left over from before would make it 2.
    PostNotification("LoginSuccessNotification");
    runUntilIdle();
    ASSERT_TRUE(mine->userInfo());
    PostNotification("FollowOrCancelFollow", {{"follow_count", Value(Json("add"))}});
    EXPECT_EQ(mine->userInfo()->followCount, 1) << "one observation, one step";
}

// The rows on screen whose title shows a badge, by title.
std::vector<std::string> titlesWithADot(const std::shared_ptr<UITableView>& table) {
    std::vector<std::string> titles;
    for (const auto& cell : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<ZUVPersonalBasicCell>(cell);
        if (!row) continue;
        for (const auto& view : row->itemTitle()->subviews()) {
            auto badge = std::dynamic_pointer_cast<MBadgeView>(view);
            // Finding a badge view is not enough, because a reused cell may still hold one. It
            // counts only when it is visible and has a text.
            if (badge && !badge->isHidden() && !badge->badgeDesc().empty()) titles.push_back(row->itemTitle()->text());
        }
    }
    return titles;
}

// The table hands the rows' cells out again on every reload, in another
// order than before: the unread dot stays with "消息" whichever cell shows it.
TEST_F(MyCenterTest, TheUnreadDotStaysOnTheMessagesRowWhenTheTableReusesItsCells) {
    answer("GetFollowListForUser", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    showMine();
    mine->needReloadMyCenterData();
    runUntilIdle();
    PostNotification("notificationHasNewMesasge");
    const std::vector<std::string> messagesOnly{"消息"};
    EXPECT_EQ(titlesWithADot(mine->tableView()), messagesOnly);

    Finger finger;
    // Moves the finger up by 400 points, enough to send rows off the screen and have their cells
    // reused.
    finger.drag(CGPointMake(187, 500), CGPointMake(187, 100), 0.5, 10, 0.2);
    // Lets the list come to rest before its rows are read.
    advance(2);
    // Guards the check that follows: if the list had hardly moved, no cell would have been reused
    // and the check would prove nothing.
    ASSERT_GT(mine->tableView()->contentOffset().y, 200) << "the list went up";
    EXPECT_EQ(titlesWithADot(mine->tableView()), messagesOnly);

    // Settings and back: the tab draws its rows again.
    tapRow(3, 0);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUVSettingController>(top()));
    navigation->popViewControllerAnimated(false);
    advance(1);
    EXPECT_EQ(titlesWithADot(mine->tableView()), messagesOnly);

    // An unfollow somewhere else draws them again too.
    PostNotification("FollowOrCancelFollow", {{"follow_count", Value(Json("cut"))}});
    EXPECT_EQ(titlesWithADot(mine->tableView()), messagesOnly);

    PostNotification("notificationNoUnreadMessgage");
    EXPECT_TRUE(titlesWithADot(mine->tableView()).empty());
}

TEST_F(MyCenterTest, TheBarFadesInAsTheHeaderScrollsAway) {
    showMine();
    auto title = std::dynamic_pointer_cast<UILabel>(mine->navBarView()->middleView());
    ASSERT_TRUE(title);
    scrollTo(0);
    EXPECT_EQ(title->textColor()->alpha(), 0);
    // Up to here the title's alpha is the offset divided by 660, about 0.18 at 120. The mask
    // follows offset / 136 - 0.9, which is about -0.02 and is held at 0.
    scrollTo(120);
    EXPECT_DOUBLE_EQ(title->textColor()->alpha(), 120.0 / 660);
    EXPECT_EQ(mine->navBarView()->navMaskView->alpha(), 0) << "120 / 136 - 0.9 is below 0";
    EXPECT_EQ(mine->navBarView()->backgroundImageView->alpha(), 1);
    EXPECT_DOUBLE_EQ(mine->tableHeader()->userIcon()->alpha(), 1.0 / 120);
    // One point past 136 the title is fully opaque, where 137 / 660 would give only about 0.21.
    // The mask has just begun to show, at about 0.107.
    scrollTo(137);
    EXPECT_EQ(title->textColor()->alpha(), 1);
    EXPECT_DOUBLE_EQ(mine->navBarView()->navMaskView->alpha(), 137.0 / 136 - 0.9);
    // A negative offset is the list pulled down: the header's back view is 300 high and the bar's
    // background is gone.
    scrollTo(-100);
    EXPECT_EQ(mine->tableHeader()->backScrollView()->frame().size.height, 300);
    EXPECT_EQ(mine->navBarView()->backgroundImageView->alpha(), 0);
}

TEST_F(MyCenterTest, AFailedDetailsRequestOffersARetryOnceAndAMalformedReplyChangesNothing) {
    showMine();
    mine->needReloadMyCenterData();
    runUntilIdle();
    // Kept to compare the object itself later: a bad reply must leave this same record in place,
    // not an equal copy.
    auto shown = mine->userInfo();
    ASSERT_TRUE(shown);

    // The reply reports success but its data is an array. The record stays, and the user still
    // gets the retry alert.
    answerDetails({{"errcode", 0}, {"data", Json::array({1, 2})}});
    mine->needReloadMyCenterData();
    runUntilIdle();
    EXPECT_EQ(mine->userInfo(), shown) << "data that is no object leaves the record";
    auto failed = std::dynamic_pointer_cast<ZUVAlert>(mine->view()->subviews().back());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message(), std::optional<std::string>("获取用户信息失败,是否重试?"));
    // Answer 0 declines the retry and clears showAlert. Calling the block directly skips the
    // alert's own closing, so the view is removed by hand; otherwise it would be counted again
    // below.
    failed->blockCompletion(0);
    failed->removeFromSuperview();
    EXPECT_FALSE(mine->showAlert());

    answer("GetUserDetailInfo", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    // Two loads fail in a row, yet the count below allows a single alert, because one is already
    // showing.
    mine->needReloadMyCenterData();
    mine->needReloadMyCenterData();
    runUntilIdle();
    auto alert = std::dynamic_pointer_cast<ZUVAlert>(mine->view()->subviews().back());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::optional<std::string>("您似乎已断开与互联网的连接,请联网重试"));
    size_t alerts = 0;
    for (const auto& view : mine->view()->subviews()) alerts += std::dynamic_pointer_cast<ZUVAlert>(view) != nullptr;
    EXPECT_EQ(alerts, 1u);

    answerDetails({{"errcode", 0}, {"data", details()}});
    size_t before = requestsTo("/qvapi/GetUserDetailInfo");
    // Answer 1 retries with exactly one more request. The good reply was set just before, so this
    // load succeeds and the alert state is cleared.
    alert->blockCompletion(1);
    runUntilIdle();
    EXPECT_EQ(requestsTo("/qvapi/GetUserDetailInfo"), before + 1);
    EXPECT_FALSE(mine->showAlert());
    EXPECT_EQ(mine->userInfo()->fansCount, 12345);

    // Another screen on top: a failure shows nothing.
    answerDetails({{"errcode", -3}});
    navigation->pushViewController(ZUVBaseViewController::create(), false);
    // showAlert was false before this call, so finding it false afterwards means the failure
    // raised no alert.
    mine->requestUserInfomationIsRefresh(true);
    runUntilIdle();
    EXPECT_FALSE(mine->showAlert());
}

TEST_F(MyCenterTest, TheDownloadsRowShowsRunningTasksOrTheirNumber) {
    showMine();
    // The videos answer long after the test ends, so their downloads run.
    StubbedReply slow = StubbedReply::bytes("", "video/mp4");
    // An hour of delay, far more than the test advances, keeps the download running while the row
    // is checked.
    slow.delay = 3600;
    RequestStubs::shared()->stub(RequestStubs::urlStartsWith("https://v.test/"), slow);
    auto manager = WWWDownloadManager::sharedManager();
    auto first = manager->startDownload("https://v.test/1.mp4", "1", {});
    EXPECT_EQ(row(2, 3)->accessoryLabel()->text(), "正在缓冲      ");
    EXPECT_FALSE(row(2, 3)->downloadingIndicator()->isHidden());
    // A cancelled task stays in the list. With both cancelled nothing is running, so the row
    // changes from the buffering text to the number of tasks, 2.
    manager->cancelDownloadTask("1");
    manager->startDownload("https://v.test/2.mp4", "2", {});
    manager->cancelDownloadTask("2");
    manager->setShowDot(true);
    // The cell is fetched again because its contents are set when the table asks for it; the dot
    // flag has changed since the last one.
    auto cell = row(2, 3);
    EXPECT_EQ(cell->accessoryLabel()->text(), "2");
    EXPECT_TRUE(cell->downloadingIndicator()->isHidden());
    EXPECT_FALSE(cell->dotView()->isHidden());
}

// Sends the requests to a local server, so the multipart body can be checked as it arrives over a
// connection.
class MyCenterUploadTest : public MyCenterTest {
protected:
    void SetUp() override {
        MyCenterTest::SetUp();
        // Must follow the base SetUp, which adds the stub for the details. That reply is gone
        // afterwards, so these tests hand the tab its record through setUserInfo.
        RequestStubs::shared()->removeAll();
        sendRequestsTo(server);
    }
    LoopbackServer server;
};

TEST_F(MyCenterUploadTest, ThePickedBackgroundUploadsAndShows) {
    server.replyJson("POST", "/qvapi/UserChangeBackgroundImg",
                     R"({"errcode":0,"data":{"url":"http://127.0.0.1/media/upload/b1.jpg"}})");
    showMine();
    // The tab receives the shared record itself, with the empty backImgUrl that signIn leaves.
    mine->setUserInfo(ZUVPersonInfo::getMyself());
    auto picker = UIImagePickerController::create();
    auto picture = UIImage::imageNamed("placeholder_person");
    ASSERT_TRUE(picture);
    // Calls the picker's delegate method directly with an edited image, so no picker has to be
    // shown.
    mine->didFinishPickingMediaWithInfo(*picker, {{UIImagePickerControllerEditedImage, Value(picture)}});
    runUntilIdle();
    auto request = server.lastRequest();
    EXPECT_EQ(request.path, "/qvapi/UserChangeBackgroundImg");
    const auto* part = request.part("img");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->fileName, "backImage.jpg");
    EXPECT_EQ(part->contentType, "image/jpeg");
    // JPEG data begins with these two bytes, so this checks the encoding itself and not just the
    // declared type.
    EXPECT_EQ(part->content.substr(0, 2), std::string("\xFF\xD8"));
    ASSERT_TRUE(request.part("token"));
    // The header shows the very image that was picked, while the record takes the address from the
    // reply.
    EXPECT_EQ(mine->tableHeader()->backImageView()->image(), picture);
    EXPECT_EQ(mine->userInfo()->backImgUrl, "http://127.0.0.1/media/upload/b1.jpg");
    EXPECT_EQ(toast(), "上传成功");
}

TEST_F(MyCenterUploadTest, AnUploadWithoutAnAddressOrRefusedKeepsTheOldBackground) {
    showMine();
    mine->setUserInfo(ZUVPersonInfo::getMyself());
    auto before = mine->tableHeader()->backImageView()->image();
    struct Case {
        const char* reply;
        const char* toast;
    };
    // The first reply reports success but its url is a number: nothing changes and no toast
    // appears. The second is refused and shows a fixed text, not the server's "bad". The silent
    // case runs first, so no earlier toast can be mistaken for its own.
    for (const Case& c : {Case{R"({"errcode":0,"data":{"url":17}})", ""},
                          Case{R"({"errcode":-8,"errmsg":"bad"})", "上传文件出错!"}}) {
        SCOPED_TRACE(c.reply);
        server.replyJson("POST", "/qvapi/UserChangeBackgroundImg", c.reply);
        auto picker = UIImagePickerController::create();
        mine->didFinishPickingMediaWithInfo(*picker,
                                            {{UIImagePickerControllerEditedImage, Value(UIImage::imageNamed("user_vip"))}});
        runUntilIdle();
        EXPECT_EQ(mine->tableHeader()->backImageView()->image(), before);
        EXPECT_EQ(mine->userInfo()->backImgUrl, "");
        EXPECT_EQ(toast(), c.toast);
        // The loading view has to go in both cases, also when no toast tells the user how the
        // upload ended.
        EXPECT_FALSE(loadingShown());
    }
}

}  // namespace
