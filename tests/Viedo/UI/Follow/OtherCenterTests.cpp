// Another user's centre: the tab pages' lock and the hand-off of the drag,
// scoped to one centre; the video and favourite pages' paging, counts and
// deletions; the tab view with and without the reward row; the centre's pin,
// bar fade, follow and unfollow, and its record replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "UI/Follow/ZUVFavorCollectionViewController.h"
#include "UI/Follow/ZUVNestedScroll.h"
#include "UI/Follow/ZUVQnTabView.h"
#include "UI/Follow/ZUVUserVideoViewController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/PersonalCenter/Views/ZUVPersonalHeaderView.h"
#include "UIScreen.h"
#include "UIScrollView+Refresh.h"
#include "UINavigationController.h"
#include "URLError.h"

namespace {

// The two ids must differ, so that the centre shows another user and not the signed-in one.
constexpr int64_t kMe = 4242;
constexpr int64_t kPerson = 20007;

// Builds one entry of a video list reply. The title is made from the id, and both counts start at
// 0, so a test passes them only when it checks them.
Json videoJson(int64_t vid, int64_t comments = 0, int64_t shares = 0) {
    return {{"vid", vid},         {"uid", kPerson},   {"title", "视频" + std::to_string(vid)},
            {"userNick", "小王"}, {"userHead", ""},   {"mp4Url", "http://127.0.0.1:1/v.mp4"},
            {"imgUrl", ""},       {"price", 0},       {"commentCount", comments},
            {"shareCount", shares}};
}

// Builds a user record whose numbers return as text in the tests: 12 videos and the favourites
// become the two tab titles, and 12345 plays are shown as 1.23万. The relations used here are 2 for
// a fan who is not followed, 3 for mutual, 1 for followed only and 0 for neither.
Json personJson(int64_t relation, int64_t favours = 2, const std::string& nick = "小王") {
    return {{"uid", kPerson},        {"nick", nick},       {"sign", "签名"},      {"userRelation", relation},
            {"videoCount", 12},      {"favorCount", favours}, {"fansCount", 30}, {"followCount", 4},
            {"likeCountAll", 15},    {"playCountAll", 12345}, {"rewardPrice", 24}, {"winMoney", 5}};
}

// Who posted a scroll hand-off notification, in order.
struct HandOffLog {
    // Both names are observed without naming a sender, so posts of every scope are recorded and a
    // test can tell whose they were. The block captures this, so the destructor has to remove the
    // observer.
    HandOffLog() {
        for (const char* name : {ZUVNestedScroll::kGoTopNotification, ZUVNestedScroll::kLeaveTopNotification})
            NSNotificationCenter::defaultCenter()->addObserver(this, name, [this, name](const auto& note) {
                posts.push_back({name, note->object().get()});
            });
    }
    ~HandOffLog() { NSNotificationCenter::defaultCenter()->removeObserver(this); }
    // A post counts only if both its name and its sender match. Each comparison adds 0 or 1 to the
    // sum.
    size_t count(const std::string& name, const NSObject* object) const {
        size_t found = 0;
        for (const auto& [posted, from] : posts) found += posted == name && from == object;
        return found;
    }
    // The sender is kept as a bare address that does not own the object. It is good for comparing,
    // not for reading through.
    std::vector<std::pair<std::string, const NSObject*>> posts;
};

// Signs in and prepares good replies for every request the centre makes, so that a test replaces
// only the reply it is about. The replacement has to be in place before the action that sends the
// request.
class OtherCenterTest : public LoginServiceTestFixture {
protected:
    // The base set-up comes first, because the lines after it rely on its stubs. The default
    // relation 2 lets a follow be seen as a change to 3.
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        ZUVLoginToken::setLoginToken("tok-4242", kMe);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        answerPerson(personJson(2));
        answerVideos(Json::array({videoJson(3001), videoJson(3002)}));
        // The inner braces hold two objects, which gives a list of two videos, not a key and its
        // value.
        answer("GetUserFavorVideos", StubbedReply::json({{"errcode", 0}, {"data", {videoJson(3010), videoJson(3011)}}}));
        answer("FollowUser", StubbedReply::json({{"errcode", 0}, {"data", nullptr}}));
        answer("UnFollowUser", StubbedReply::json({{"errcode", 0}, {"data", nullptr}}));
    }

    // Takes only the data part and wraps it in a successful reply. A later call replaces the
    // earlier answer, as the tests that change the record between two loads need.
    void answerPerson(const Json& data) { answer("GetUserDetailInfo", StubbedReply::json({{"errcode", 0}, {"data", data}})); }
    void answerVideos(const Json& data) { answer("GetVideosForUser", StubbedReply::json({{"errcode", 0}, {"data", data}})); }

    // Pushes a centre for the other user and lets its first requests finish. The navigation
    // controller is made on the first call only, so a second call puts another centre on top of
    // the first in the same stack. The user is set before the push, because the load that follows
    // asks for that id.
    std::shared_ptr<ZUVOtherCenterController> pushCentre() {
        if (!navigation) {
            navigation = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
            window->setRootViewController(navigation);
        }
        auto centre = ZUVOtherCenterController::create();
        centre->setUserInfo(ZUVPersonInfo::otherInfoUid(kPerson, "", "小王"));
        navigation->pushViewController(centre, false);
        window->layoutIfNeeded();
        runUntilIdle();
        advance(1);
        return centre;
    }

    // Moves the outer table directly instead of simulating a finger. The table's scroll handling
    // still runs, so it may correct the offset before the caller reads it.
    static void scrollOuter(const std::shared_ptr<ZUVOtherCenterController>& centre, double y) {
        centre->tableView()->setContentOffset(CGPointMake(0, y));
    }

    // Returns the parsed queries in the order in which they were sent, so back() is the latest
    // request. The path has to match exactly, which keeps similar keys apart.
    std::vector<QueryPairs> queriesTo(const std::string& key) const {
        std::vector<QueryPairs> found;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) found.push_back(queryPairs(request.url.query()));
        return found;
    }

    // Null until the first pushCentre, and then shared by all centres of the test.
    std::shared_ptr<UINavigationController> navigation;
};

// --- Tab pages on their own

struct PageListener : ZUVTableItemBaseViewControllerDelegate {
    // Counts the scrolls that the page passes on, which are not all the scrolls of its table:
    // those undone by the lock are not reported.
    void tablViewDidScroll(const std::shared_ptr<UITableView>&) override { ++scrolls; }
    int scrolls = 0;
};

// Follows one page through its lock without a centre around it: locked at first, opened by a goTop
// of its own scope, and locked again once its list is pulled to the top.
TEST_F(OtherCenterTest, APageUnlocksOnlyOnGoTopWithTheTextOneAndLocksBackAtItsTop) {
    auto scope = NSObject::create();
    auto page = ZUVUserVideoViewController::create();
    // Any object can serve as the scope. The page sends it with its own posts and accepts only
    // goTop posts that carry the same one.
    page->notificationScope = scope;
    page->renderUIWithInfo({{"position", 1}});
    // The local pointer keeps the listener alive for the whole test, since the delegate does not
    // have to own it.
    auto listener = std::make_shared<PageListener>();
    page->delegate = listener;
    EXPECT_EQ(page->view()->frame().origin.x, UIScreen::mainScreen()->bounds().size.width);

    auto table = page->tableView();
    table->setContentSize(CGSizeMake(375, 3000));
    HandOffLog log;
    table->setContentOffset(CGPointMake(0, 40));
    EXPECT_EQ(table->contentOffset(), CGPointZero) << "a locked list stays at its top";
    // Only a lower bound is checked, because putting the offset back to zero is itself a scroll
    // and may post again.
    EXPECT_GE(log.count(ZUVNestedScroll::kLeaveTopNotification, scope.get()), 1u);

    auto center = NSNotificationCenter::defaultCenter();
    // Each value comes with the right scope, so only the value can be the reason for refusing. The
    // number 1 is not enough, as the page wants the text "1".
    for (const Value& value : {Value("0"), Value(Json(1)), Value()}) {
        center->postNotificationName(ZUVNestedScroll::kGoTopNotification, scope, {{"canScroll", value}});
        EXPECT_FALSE(page->canScroll());
    }
    // Now the value is right and the sender is missing, which tests the scope on its own.
    center->postNotificationName(ZUVNestedScroll::kGoTopNotification, nullptr, {{"canScroll", Value("1")}});
    EXPECT_FALSE(page->canScroll()) << "another centre's goTop";
    ZUVNestedScroll::postCanScroll(ZUVNestedScroll::kGoTopNotification, scope);
    ASSERT_TRUE(page->canScroll());
    EXPECT_TRUE(table->showsVerticalScrollIndicator);

    table->setContentOffset(CGPointMake(0, 40));
    EXPECT_EQ(table->contentOffset().y, 40);
    // One and not two: the first move to 40 met the lock and was not passed to the listener.
    EXPECT_EQ(listener->scrolls, 1);
    // The log is emptied so that the exact count below covers only the pull past the top.
    log.posts.clear();
    // Pulling to -5 does three things at once: the offset goes back to 0, the page locks and hides
    // its indicator, and one leaveTop is posted to hand the drag back.
    table->setContentOffset(CGPointMake(0, -5));
    EXPECT_EQ(table->contentOffset(), CGPointZero);
    EXPECT_FALSE(page->canScroll());
    EXPECT_FALSE(table->showsVerticalScrollIndicator);
    EXPECT_EQ(log.count(ZUVNestedScroll::kLeaveTopNotification, scope.get()), 1u);

    // The end of a fling at the top unlocks without waiting for goTop.
    page->scrollViewDidEndDecelerating(table);
    EXPECT_TRUE(page->canScroll());
}

// A count of -1 marks data that is no list. In the first case the 7 and the "x" are dropped, so
// four entries leave two videos, while an object or null leaves none and also ends load-more.
TEST_F(OtherCenterTest, TheReplyTransformMakesVideosOfAListAndNothingOfAnythingElse) {
    for (const auto& [data, count] : std::vector<std::pair<Json, int64_t>>{
             {Json::array({videoJson(1), 7, "x", videoJson(2)}), 2}, {Json::object(), -1}, {nullptr, -1}}) {
        answerVideos(data);
        auto page = ZUVUserVideoViewController::create();
        page->renderUIWithInfo({{"position", 0}});
        // The page runs without a centre here, so the test fills the table's background itself.
        // That is the view the page shows or hides depending on whether it has videos.
        page->tableView()->setBackgroundView(UIView::create());
        page->getVideosForUser(kPerson, true, 0);
        runUntilIdle();
        if (count >= 0) {
            EXPECT_EQ(static_cast<int64_t>(page->videosArr().size()), count);
        } else {
            EXPECT_TRUE(page->videosArr().empty());
            EXPECT_EQ(UIScrollView_Refresh::footer(*page->tableView())->state(), RefreshStateNoMoreData);
        }
    }
}

// --- The centre

TEST_F(OtherCenterTest, TheFirstLoadShowsThePersonTheCountsAndTheVideos) {
    auto centre = pushCentre();
    auto queries = queriesTo("GetVideosForUser");
    // Exactly one request is expected, although the push, the layout and the idle run could each
    // have started a load.
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queryValue(queries[0], "uid"), std::to_string(kPerson));
    EXPECT_EQ(queryValue(queries[0], "from"), "0");
    EXPECT_EQ(queryValue(queries[0], "cnt"), "20");
    EXPECT_EQ(queryValue(queries[0], "token"), "tok-4242");

    auto tabs = centre->tabView();
    // The titles come from the record's counts and not from the lists: two videos are loaded, yet
    // the first tab says 12.
    EXPECT_EQ(tabs->segmentView()->btnDataSource(), (std::vector<std::string>{"12", "2"}));
    EXPECT_EQ(tabs->rewardWinView()->leftLabel->attributedText()->string(), "已打赏24Pivra币  中奖5元");
    // 12345 divided by 10000 is 1.2345, which is shown with two decimals as 1.23万.
    EXPECT_EQ(centre->tableHeader()->detailLabel()->text(), "获得15个点赞  1.23万次播放");
    EXPECT_EQ(centre->tableHeader()->fansFollowLabel()->text(), "粉丝30  关注4");
    // With relation 2 the other user follows, but is not followed, so the button still offers to
    // follow.
    EXPECT_EQ(centre->followButton()->currentTitle().value_or(""), "关注");
    auto videos = tabs->userVideoViewVc();
    EXPECT_EQ(videos->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(videos->tableView()->backgroundView()->isHidden());
    EXPECT_EQ(videos->tableView()->tableHeaderView(), videos->headerContianer());
    EXPECT_EQ(videos->navigationController(), navigation) << "rows push on the centre's stack";
    EXPECT_EQ(centre->refreshView()->state(), 0u) << "the video page's end stops the indicator";
}

// Sends the same request down its different paths in turn. The rows build up from step to step, so
// the expected sizes depend on the order of the blocks.
TEST_F(OtherCenterTest, PagingRefreshFailureAndEmptyReplies) {
    auto centre = pushCentre();
    auto videos = centre->tabView()->userVideoViewVc();
    auto table = videos->tableView();

    answerVideos(Json::array({videoJson(3003)}));
    centre->loadMoreDataByTabView(*centre->tabView());
    runUntilIdle();
    // The start of the next page is the number of videos already held, here the two from the first
    // load. The reply adds one, which makes three.
    EXPECT_EQ(queryValue(queriesTo("GetVideosForUser").back(), "from"), "2");
    EXPECT_EQ(videos->videosArr().size(), 3u);

    answerVideos(Json::array());
    centre->loadMoreDataByTabView(*centre->tabView());
    runUntilIdle();
    EXPECT_EQ(videos->videosArr().size(), 3u);
    EXPECT_NE(UIScrollView_Refresh::footer(*table)->state(), RefreshStateNoMoreData) << "an empty page asks again later";

    // Null data ends load-more, unlike the empty list just before, which left the footer usable.
    answerVideos(nullptr);
    centre->loadMoreDataByTabView(*centre->tabView());
    runUntilIdle();
    EXPECT_EQ(UIScrollView_Refresh::footer(*table)->state(), RefreshStateNoMoreData);

    // A failed refresh must not cost the user the videos already shown, so the three rows stay and
    // only the toast reports it.
    answer("GetVideosForUser", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    centre->refreshAction();
    runUntilIdle();
    EXPECT_EQ(toast(), "数据刷新失败!");
    EXPECT_EQ(videos->videosArr().size(), 3u);

    // The same empty list that changed nothing as a next page clears the rows here, because a
    // successful refresh replaces the whole list. The background text then takes the place of the
    // rows.
    answerVideos(Json::array());
    centre->refreshAction();
    runUntilIdle();
    EXPECT_TRUE(videos->videosArr().empty());
    EXPECT_FALSE(table->backgroundView()->isHidden());
    EXPECT_EQ(std::static_pointer_cast<TableFootView>(table->backgroundView())->title(), "这家伙还没有发过视频!");
}

// The list holds video 3001 twice, which makes the difference visible: a comment takes both
// entries from 1 to 2, and a share takes only the first from 1 to 2. Video 3002 stays at 0
// throughout.
TEST_F(OtherCenterTest, CommentsRaiseEveryEntryOfTheVideoSharesOnlyTheFirst) {
    answerVideos(Json::array({videoJson(3001, 1, 1), videoJson(3001, 1, 1), videoJson(3002)}));
    auto centre = pushCentre();
    // A reference to the page's own list, not a copy, so counts reads the current records each
    // time it is called.
    auto& list = centre->tabView()->userVideoViewVc()->videosArr();
    auto counts = [&](auto field) {
        std::vector<int64_t> values;
        for (const Value& entry : list) values.push_back((*entry.objectAs<ZUVViedoInfo>()).*field);
        return values;
    };
    auto center = NSNotificationCenter::defaultCenter();
    // Id 0 matches no entry and must leave every count alone. The two notifications also name the
    // id differently, KeyInfo_Vid for comments and vid for shares.
    center->postNotificationName("KeyNotification_CountComment", nullptr, {{"KeyInfo_Vid", Value(Json(0))}});
    center->postNotificationName("KeyNotification_CountComment", nullptr, {{"KeyInfo_Vid", Value(Json(3001))}});
    center->postNotificationName("KeyNotification_ShareVideoSuccess", nullptr, {{"vid", Value(Json(3001))}});
    runUntilIdle();
    EXPECT_EQ(counts(&ZUVViedoInfo::commentCount), (std::vector<int64_t>{2, 2, 0}));
    EXPECT_EQ(counts(&ZUVViedoInfo::shareCount), (std::vector<int64_t>{2, 1, 0}));
}

TEST_F(OtherCenterTest, TheFavouritesLoadOnceOnTheirFirstSelectionAndADeletionLowersTheCount) {
    // The record says one favourite while the list reply has two. The second deletion would
    // therefore take the count from 0 to -1 if it had no lower limit.
    answerPerson(personJson(0, 1));
    auto centre = pushCentre();
    auto tabs = centre->tabView();
    // A swipe to the second page selects it as a tap would.
    tabs->tabContentView()->setContentOffset(CGPointMake(UIScreen::mainScreen()->bounds().size.width, 0));
    // Setting the offset from code does not report the end of a fling, so the test calls that step
    // itself. It is the step that selects the second tab.
    tabs->scrollViewDidEndDecelerating(tabs->tabContentView());
    runUntilIdle();
    EXPECT_EQ(tabs->segmentView()->selectIndex(), 1);
    EXPECT_EQ(centre->contentType(), 1);
    // Going away and back must not load again, which is why one request is still expected after
    // the second selection.
    centre->selectIndex(*tabs->segmentView(), 0);
    centre->selectIndex(*tabs->segmentView(), 1);
    runUntilIdle();
    EXPECT_EQ(queriesTo("GetUserFavorVideos").size(), 1u);

    auto favours = tabs->userFavorViewVc();
    ASSERT_EQ(favours->favorVideosArr().size(), 2u);
    favours->deleteFavorVideoByVid(999);
    EXPECT_EQ(tabs->segmentView()->btnDataSource()[1], "1") << "an unknown id changes nothing";
    favours->deleteFavorVideoByVid(3010);
    EXPECT_EQ(favours->favorVideosArr().size(), 1u);
    EXPECT_EQ(tabs->segmentView()->btnDataSource()[1], "0");
    favours->deleteFavorVideoByVid(3011);
    EXPECT_EQ(tabs->segmentView()->btnDataSource()[1], "0") << "never below 0";
    // Deleting the last entry also has to bring up the empty background, just as an empty reply
    // would.
    EXPECT_FALSE(favours->collectionView()->backgroundView()->isHidden());
}

TEST_F(OtherCenterTest, TheSnatchSwitchTakesTheRewardRowAndItsHeaderSpaceAway) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        // The switch is set before the centre is pushed, so the views are built with it already in
        // force.
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"hideDuobaoBtn", hidden ? 1 : 0}});
        auto centre = pushCentre();
        auto tabs = centre->tabView();
        EXPECT_EQ(tabs->rewardWinView()->superview() == tabs, !hidden);
        auto videos = tabs->userVideoViewVc();
        EXPECT_EQ(videos->tableView()->tableHeaderView() != nullptr, !hidden);
        auto favours = tabs->userFavorViewVc();
        auto header = favours->sizeForHeaderCollectionView(favours->collectionView(), favours->layout());
        ASSERT_TRUE(header);
        // Without the reward row the header shrinks to 0.01 and not to 0, so a check for exactly
        // zero would fail here.
        EXPECT_DOUBLE_EQ(header->height, hidden ? 0.01 : 48);
        // Takes this round's centre off the stack, so that the next round again starts from the
        // root.
        navigation->popViewControllerAnimated(false);
    }
}

// Scrolls the outer table past its pin and back. Reaching the pin passes the drag to the page
// below, and only a leaveTop gives it back.
TEST_F(OtherCenterTest, TheOuterTablePinsOnceAndStaysUntilAPageHandsTheDragBack) {
    auto centre = pushCentre();
    auto tabs = centre->tabView();
    const double pin = centre->tableHeader()->frame().size.height - 64;
    // All offsets below are measured from this value, so the test stops here if the centre
    // computes another one.
    ASSERT_DOUBLE_EQ(centre->pinOffset(), pin);
    HandOffLog log;
    scrollOuter(centre, pin - 50);
    EXPECT_FALSE(centre->isPinned());
    // An overshoot of 80 is cut back to the pin and locks the table. The single goTop unlocks the
    // video page, and the reward row moves into that page's header.
    scrollOuter(centre, pin + 80);
    EXPECT_DOUBLE_EQ(centre->tableView()->contentOffset().y, pin);
    EXPECT_TRUE(centre->isPinned());
    EXPECT_EQ(log.count(ZUVNestedScroll::kGoTopNotification, tabs.get()), 1u);
    EXPECT_TRUE(tabs->userVideoViewVc()->canScroll());
    EXPECT_EQ(tabs->rewardWinView()->superview(), tabs->userVideoViewVc()->headerContianer())
        << "the reward row scrolls away with the page";

    // While pinned, a move in either direction is put back to the pin, and neither may post a
    // second goTop.
    scrollOuter(centre, pin + 30);
    scrollOuter(centre, pin - 40);
    EXPECT_DOUBLE_EQ(centre->tableView()->contentOffset().y, pin) << "pinned until leaveTop";
    EXPECT_EQ(log.count(ZUVNestedScroll::kGoTopNotification, tabs.get()), 1u);

    // Posts what a page sends when its list is pulled to the top, with the tab view as the scope.
    // The reward row then returns from the page to the tab view.
    ZUVNestedScroll::postCanScroll(ZUVNestedScroll::kLeaveTopNotification, tabs);
    scrollOuter(centre, pin - 40);
    EXPECT_DOUBLE_EQ(centre->tableView()->contentOffset().y, pin - 40);
    EXPECT_FALSE(centre->isPinned());
    EXPECT_EQ(tabs->rewardWinView()->superview(), tabs);

    // While a page is dragged sideways the outer table does not scroll.
    tabs->scrollViewWillBeginDragging(tabs->tabContentView());
    EXPECT_FALSE(centre->tableView()->isScrollEnabled());
    tabs->scrollViewDidEndDecelerating(tabs->tabContentView());
    EXPECT_TRUE(centre->tableView()->isScrollEnabled());
}

// Both centres are alive and observe the same notification names, so only the scope keeps them
// apart. The lower one is pinned first, which gives it a lock that a stray leaveTop would open.
TEST_F(OtherCenterTest, ACentreAboveAnotherLeavesTheLowerOnesLockAlone) {
    auto lower = pushCentre();
    const double pin = lower->pinOffset();
    scrollOuter(lower, pin + 10);
    ASSERT_TRUE(lower->isPinned());
    ASSERT_FALSE(lower->canScroll());
    auto upper = pushCentre();
    scrollOuter(upper, upper->pinOffset() + 10);
    ZUVNestedScroll::postCanScroll(ZUVNestedScroll::kLeaveTopNotification, upper->tabView());
    EXPECT_TRUE(upper->canScroll());
    EXPECT_FALSE(lower->canScroll()) << "the upper centre's leaveTop";
    EXPECT_TRUE(lower->tabView()->userVideoViewVc()->canScroll());
    upper->tabView()->scrollViewWillBeginDragging(upper->tabView()->tabContentView());
    EXPECT_TRUE(lower->tableView()->isScrollEnabled()) << "the upper centre's sideways drag";
}

TEST_F(OtherCenterTest, TheBarTitleFadesInAbove118Points) {
    auto centre = pushCentre();
    auto title = std::dynamic_pointer_cast<UILabel>(centre->navBarView()->middleView());
    ASSERT_TRUE(title);
    // The fade is not one straight line: 118 is still invisible, 125 gives 125/660 or about 0.19,
    // and 140 is already fully opaque, although 140/660 would be only about 0.21.
    for (const auto& [y, alpha] : std::vector<std::pair<double, double>>{{100, 0}, {118, 0}, {125, 125.0 / 660}, {140, 1}}) {
        scrollOuter(centre, y);
        double r = 0, g = 0, b = 0, a = 0;
        title->textColor()->getRed(r, g, b, a);
        EXPECT_NEAR(a, alpha, 1e-6) << y;
    }
}

// Collects the posted follow counts and the delegate calls next to the relation, so that a
// cancelled or failed unfollow can be shown to leave all three alone.
TEST_F(OtherCenterTest, FollowAndUnfollowChangeTheRelationOnlyAfterASuccessfulReply) {
    std::vector<std::string> follows;
    NSNotificationCenter::defaultCenter()->addObserver(this, "FollowOrCancelFollow", [&](const auto& note) {
        follows.push_back(note->userInfoValue("follow_count").json().template get<std::string>());
    });
    struct Listener : ZUVOtherCenterControllerDelegate {
        void userRelationChangeIsFollow(bool isFollow) override { told.push_back(isFollow); }
        std::vector<bool> told;
    };
    // The delegate is a weak reference, so this local pointer is what keeps the listener alive.
    auto listener = std::make_shared<Listener>();
    auto centre = pushCentre();
    centre->delegate = listener;

    centre->clickFollowButton();
    runUntilIdle();
    EXPECT_EQ(centre->userInfo()->userRelation, 3) << "a fan followed back";
    EXPECT_EQ(centre->followButton()->currentTitle().value_or(""), "已关注");
    EXPECT_EQ(follows, (std::vector<std::string>{"add"}));

    centre->clickFollowButton();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "确定不再关注此人？");
    // Index 0 is the button that cancels and index 1 the one that confirms. The choice is passed
    // straight to the centre's handler.
    centre->clickedButtonAtIndex(alert, 0);
    runUntilIdle();
    EXPECT_EQ(centre->userInfo()->userRelation, 3) << "取消";

    answer("UnFollowUser", StubbedReply::json({{"errcode", -1}, {"data", nullptr}}));
    centre->clickFollowButton();
    centre->clickedButtonAtIndex(shownAlert(), 1);
    runUntilIdle();
    EXPECT_EQ(toast(), "取消关注失败");
    EXPECT_EQ(centre->userInfo()->userRelation, 3);

    answer("UnFollowUser", StubbedReply::json({{"errcode", 0}, {"data", nullptr}}));
    centre->clickFollowButton();
    centre->clickedButtonAtIndex(shownAlert(), 1);
    runUntilIdle();
    // The relation goes from 3 back to 2 and not to 0, because the other user still follows.
    EXPECT_EQ(centre->userInfo()->userRelation, 2);
    EXPECT_EQ(centre->followButton()->currentTitle().value_or(""), "关注");
    EXPECT_EQ(follows, (std::vector<std::string>{"add", "cut"}));
    // Two entries for three confirmed actions: the failed unfollow told the delegate nothing.
    EXPECT_EQ(listener->told, (std::vector<bool>{true, false}));
    // The block writes to the local follows, so it has to be removed before that vector goes away.
    NSNotificationCenter::defaultCenter()->removeObserver(this);

    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    // The earlier follow has already been counted, so the check compares with this number and not
    // with zero.
    const size_t sent = requestsTo("/qvapi/FollowUser");
    centre->clickFollowButton();
    runUntilIdle();
    EXPECT_EQ(requestsTo("/qvapi/FollowUser"), sent) << "signed out: the sign-in pop-up instead";
}

TEST_F(OtherCenterTest, ALaterRecordUpdatesCountsOnlyAndAFailedOneKeepsTheRecord) {
    auto centre = pushCentre();
    // The new reply differs in name, favourites and relation. The shown name stays, while the tab
    // count and the button follow the new values.
    answerPerson(personJson(1, 9, "改名了"));
    centre->refreshAction();
    runUntilIdle();
    EXPECT_EQ(centre->tableHeader()->nickName()->text(), "小王");
    EXPECT_EQ(centre->tabView()->segmentView()->btnDataSource()[1], "9");
    EXPECT_EQ(centre->followButton()->currentTitle().value_or(""), "已关注");

    auto shown = centre->userInfo();
    // The reply reports success, but its data is a text and not a record, so it is treated as a
    // failure.
    answer("GetUserDetailInfo", StubbedReply::json({{"errcode", 0}, {"data", "oops"}}));
    centre->refreshAction();
    runUntilIdle();
    EXPECT_EQ(toast(), "获取用户信息失败!");
    // Compares pointers, so the centre must keep the very same record and not an equal copy.
    EXPECT_EQ(centre->userInfo(), shown);
}

}  // namespace
