// The signed-in user's own lists pushed from my centre: published videos as
// feed rows and favourites as a grid. Empty and malformed first pages,
// paging and stale replies, own rows without follow buttons, deletions
// through the play screen's callback reported once each, and a released
// my centre never messaged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "RefreshFooter.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserVideoController.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "URLError.h"

namespace {

// The signed-in account. SetUp stores it with the login token and on the person handed to the
// screens, so a video built with the default uid is the user's own and the requests are expected
// to ask for uid 4242.
constexpr int64_t kMe = 4242;

// One video entry in the shape of a server reply. The title is built from the vid, the private
// flag goes out as 1 or 0 rather than as a boolean, and the clip points at the local machine, so a
// play screen opened on it reaches no outside host.
Json videoJson(int64_t vid, bool isPrivate = false, int64_t uid = kMe) {
    return {{"vid", vid},       {"uid", uid},       {"title", "视频" + std::to_string(vid)},
            {"userNick", "小明"}, {"userHead", ""},   {"mp4Url", "http://127.0.0.1:1/v.mp4"},
            {"imgUrl", ""},     {"price", 0},       {"privateFlag", isPrivate ? 1 : 0}};
}

// A successful reply around any data. The data is not checked here, so a test can put something
// other than a list where the list belongs.
Json page(const Json& data) { return {{"errcode", 0}, {"data", data}}; }

// Consecutive vids from first: videos(5000, 20) gives 5000 to 5019. Tests start their pages at
// distant numbers so that the first vid tells which reply a row came from.
Json videos(int64_t first, int64_t count) {
    Json list = Json::array();
    for (int64_t i = 0; i < count; ++i) list.push_back(videoJson(first + i));
    return list;
}

// Takes the place of my centre as delegate of both screens. Both callbacks append to the same list
// and ignore the sender, so the key inside the counter, video_count or favor_count, is what tells
// the two apart.
struct CounterLog : ZUVUserVideoControllerDelegate, ZUVUserFavorVideoControllerDelegate {
    void userVideoVc(const std::shared_ptr<ZUVUserVideoController>&, const Json& counter) override {
        counters.push_back(counter);
    }
    void favorVideoVc(const std::shared_ptr<ZUVUserFavorVideoController>&, const Json& counter) override {
        counters.push_back(counter);
    }
    std::vector<Json> counters;
};

// Stubs are registered first, then a screen is pushed, then the test drives refreshes, taps or
// deletions and reads the lists, the views and the recorded requests. The order matters because
// show() already sends the first page's request and waits for its reply.
class MyVideoListsTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        // Signed in before a screen exists, because the first request goes out while the screen is
        // being shown and is expected to carry this token.
        ZUVLoginToken::setLoginToken("tok-4242", kMe);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        myself = ZUVPersonInfo::create();
        myself->uid = kMe;
        navigation = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }

    void answerVideos(const Json& reply) { answer("GetVideosForUser", StubbedReply::json(reply)); }
    void answerFavours(const Json& reply) { answer("GetUserFavorVideos", StubbedReply::json(reply)); }

    // The user is set before the push, since the first page is asked for by that uid. The push is
    // not animated, so no transition time has to pass, and running until idle lets an undelayed
    // first page land before the test looks at the list.
    template <class Screen>
    void show(const std::shared_ptr<Screen>& screen) {
        screen->setUserInfo(myself);
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    std::shared_ptr<ZUVUserVideoController> showVideos() {
        auto screen = ZUVUserVideoController::create();
        // The screen gets a weak pointer and the fixture keeps the log alive, so counters can
        // arrive until the test ends.
        screen->setDelegate(std::weak_ptr<ZUVUserVideoControllerDelegate>(log));
        show(screen);
        return screen;
    }

    std::shared_ptr<ZUVUserFavorVideoController> showFavours() {
        auto screen = ZUVUserFavorVideoController::create();
        screen->setCollectDelegate(std::weak_ptr<ZUVUserFavorVideoControllerDelegate>(log));
        show(screen);
        return screen;
    }

    // Matches the whole path and keeps the order of the recorded requests, so back() is the latest
    // one. The record grows through the test, which is why some tests compare a count before and
    // after a step.
    std::vector<QueryPairs> queriesTo(const std::string& key) const {
        std::vector<QueryPairs> found;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) found.push_back(queryPairs(request.url.query()));
        return found;
    }

    // The play screen a tap opened, after its push.
    std::shared_ptr<ZUVPlayController> openedPlayScreen() {
        // A tap pushes with animation, so the clock moves just past the transition. The cast gives
        // null when something other than a play screen is on top, and callers assert on that
        // before using it.
        advance(UINavigationControllerTransitionDuration + 0.01);
        return std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
    }

    // Null for a missing background as well as for one of another type, so tests assert on it
    // before reading the title.
    static std::shared_ptr<TableFootView> emptyView(const UIViewPtr& background) {
        return std::dynamic_pointer_cast<TableFootView>(background);
    }

    std::shared_ptr<ZUVPersonInfo> myself;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<CounterLog> log = std::make_shared<CounterLog>();
};

TEST_F(MyVideoListsTest, AnEmptyFirstPageShowsTheEmptyTextAndNoLoadMoreFooter) {
    answerVideos(page(Json::array()));
    answerFavours(page(Json::array()));
    auto mine = showVideos();
    auto favours = showFavours();

    auto table = mine->tableView();
    ASSERT_TRUE(emptyView(table->backgroundView()));
    EXPECT_FALSE(table->backgroundView()->isHidden());
    EXPECT_EQ(emptyView(table->backgroundView())->title(), "您还没发布过视频!");
    EXPECT_FALSE(UIScrollView_Refresh::footer(*table));
    EXPECT_EQ(mine->bar()->title(), "发布的视频");
    // The window is 375 by 667; the bar takes the top 64 points and leaves the table 603.
    EXPECT_EQ(table->frame(), CGRectMake(0, 64, 375, 667 - 64));

    auto grid = favours->collectionView();
    ASSERT_TRUE(emptyView(grid->backgroundView()));
    EXPECT_FALSE(grid->backgroundView()->isHidden());
    EXPECT_EQ(emptyView(grid->backgroundView())->title(), "您还没有收藏过视频!");
    EXPECT_FALSE(UIScrollView_Refresh::footer(*grid));
    EXPECT_EQ(favours->bar()->title(), "收藏的视频");

    // Showing the screen costs exactly one request, starting at offset 0 with a page size of 20.
    const auto asked = queriesTo("GetVideosForUser");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked[0], "uid"), "4242");
    EXPECT_EQ(queryValue(asked[0], "from"), "0");
    EXPECT_EQ(queryValue(asked[0], "cnt"), "20");
    EXPECT_EQ(queryValue(asked[0], "token"), "tok-4242");
}

TEST_F(MyVideoListsTest, PagesAppendUntilAnEmptyOneAndFailuresKeepTheList) {
    answerVideos(page(videos(5000, 20)));
    auto mine = showVideos();
    auto table = mine->tableView();
    ASSERT_EQ(mine->videosArr().size(), 20u);
    ASSERT_TRUE(UIScrollView_Refresh::footer(*table));
    EXPECT_TRUE(table->backgroundView()->isHidden());

    answerVideos(page(videos(6000, 3)));
    mine->refreshFooter();
    runUntilIdle();
    // The offset is the number of rows already held, 20 after the first page. The three new rows
    // then make 23.
    EXPECT_EQ(queryValue(queriesTo("GetVideosForUser").back(), "from"), "20");
    EXPECT_EQ(mine->videosArr().size(), 23u);
    EXPECT_NE(UIScrollView_Refresh::footer(*table)->state(), RefreshStateNoMoreData) << "a short page is no end";

    answer("GetVideosForUser", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    // A failed load-more must also leave paging usable: the refreshFooter after it has to send a
    // request again, or the end of the list would never be reached.
    mine->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(mine->videosArr().size(), 23u);
    EXPECT_EQ(toast(), "") << "failures are silent";

    // An empty page, not a short one, marks the end of the list.
    answerVideos(page(Json::array()));
    mine->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(UIScrollView_Refresh::footer(*table)->state(), RefreshStateNoMoreData);

    // The same empty reply means something else on a refresh: here it replaces the 23 rows with
    // none and brings the empty text back.
    answerVideos(page(Json::array()));
    mine->refreshHeader();
    runUntilIdle();
    EXPECT_TRUE(mine->videosArr().empty()) << "a refresh replaces the list";
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(table->backgroundView()->isHidden());
}

TEST_F(MyVideoListsTest, AFirstPageThatIsNoListKeepsTheListAndEndsPullToRefresh) {
    answerFavours(page(videos(5000, 2)));
    auto favours = showFavours();
    auto grid = favours->collectionView();
    ASSERT_TRUE(UIScrollView_Refresh::header(*grid));

    // Three kinds of data that are no list. Each round calls the screen's own refreshHeader, so
    // the later rounds do not depend on the pull control, which is gone by the end.
    for (const Json& data : {Json({{"vid", 1}}), Json("text"), Json(nullptr)}) {
        answerFavours(page(data));
        favours->refreshHeader();
        runUntilIdle();
    }
    EXPECT_EQ(favours->favorVideosArr().size(), 2u);
    EXPECT_FALSE(UIScrollView_Refresh::header(*grid));
    EXPECT_TRUE(grid->backgroundView()->isHidden());
}

TEST_F(MyVideoListsTest, ARefreshMakesALoadMoreStillUnderwayStale) {
    answerVideos(page(videos(5000, 20)));
    auto mine = showVideos();

    StubbedReply late = StubbedReply::json(page(videos(6000, 20)));
    // The load-more is answered after 2 seconds and the refresh without delay, so the old page
    // arrives last. The stub is swapped between the two calls, so their order decides which
    // request gets which reply.
    late.delay = 2;
    answer("GetVideosForUser", late);
    mine->refreshFooter();
    answerVideos(page(videos(7000, 2)));
    mine->refreshHeader();
    // Three seconds pass both replies. Were the late page appended, there would be 22 rows instead
    // of 2.
    advance(3);
    ASSERT_EQ(mine->videosArr().size(), 2u) << "the next page of the old rows is dropped";
    EXPECT_EQ(mine->videosArr()[0].objectAs<ZUVViedoInfo>()->vid, 7000);
}

TEST_F(MyVideoListsTest, OwnRowsHaveNoFollowButtonAndAPrivateOneItsMark) {
    answerVideos(page(Json::array({videoJson(5001), videoJson(5002, true)})));
    auto mine = showVideos();
    auto table = mine->tableView();
    for (int64_t row : {0, 1}) {
        SCOPED_TRACE(row);
        // The cell is asked for from the controller directly, so the check does not depend on
        // which rows the table has on screen.
        auto cell = std::dynamic_pointer_cast<ZUVFollowViedoCell>(
            mine->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0)));
        ASSERT_TRUE(cell);
        auto strip = cell->infoPersonView();
        EXPECT_TRUE(strip->buttonFollow()->isHidden());
        EXPECT_TRUE(strip->buttonCareCancle()->isHidden());
        EXPECT_EQ(strip->privateMarkShown(), row == 1);
    }
}

TEST_F(MyVideoListsTest, ADeletionOnThePlayScreenRemovesTheRowAndCutsTheCountOnceEach) {
    answerVideos(page(Json::array({videoJson(5001), videoJson(5002, true)})));
    auto mine = showVideos();
    mine->didSelectRowAtIndexPath(mine->tableView(), NSIndexPath::indexPathForRow(0, 0));
    auto play = openedPlayScreen();
    ASSERT_TRUE(play);
    // Checked before the calls below, since the list has to set this callback on the play screen
    // it opens and an unset one cannot be called.
    ASSERT_TRUE(play->DeleteVideoCompletion);
    // Of three calls only the first finds its row: the second repeats an id already removed and
    // 999 was never listed. One row and one counter remain as proof.
    play->DeleteVideoCompletion(5001);
    play->DeleteVideoCompletion(5001);
    play->DeleteVideoCompletion(999);
    ASSERT_EQ(mine->videosArr().size(), 1u);
    ASSERT_EQ(log->counters.size(), 1u) << "an id no longer listed sends nothing";
    EXPECT_EQ(log->counters[0], Json({{"video_count", "cut"}}));
    EXPECT_TRUE(mine->tableView()->backgroundView()->isHidden());

    // The play screen was opened on 5001, yet 5002 is removed too: the callback goes by the id it
    // is given, not by the row that was tapped.
    play->DeleteVideoCompletion(5002);
    EXPECT_EQ(log->counters.size(), 2u);
    EXPECT_TRUE(mine->videosArr().empty());
    EXPECT_FALSE(mine->tableView()->backgroundView()->isHidden());
    EXPECT_EQ(queriesTo("DeleteViedo").size(), 0u) << "the play screen already told the server";
}

TEST_F(MyVideoListsTest, AFavouriteDeletedOnThePlayScreenLeavesTheGridAndCutsTheFavourCount) {
    // Both favourites belong to other users, unlike the rows of the published list.
    answerFavours(page(Json::array({videoJson(3010, false, 20007), videoJson(3011, false, 20008)})));
    auto favours = showFavours();
    auto grid = favours->collectionView();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
    auto size = favours->sizeForItemAtIndexPath(grid, grid->collectionViewLayout(), NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(size);
    // Two columns share the width once 18 points of spacing are taken off: (375 - 18) / 2 = 178.5.
    EXPECT_DOUBLE_EQ(size->width, (375 - 18) / 2.0);

    // The second item is tapped, so a wrong mapping from item to video would open 3010 instead of
    // 3011.
    favours->didSelectItemAtIndexPath(grid, NSIndexPath::indexPathForItem(1, 0));
    auto play = openedPlayScreen();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->infoViedo()->vid, 3011);
    play->DeleteVideoCompletion(3011);
    play->DeleteVideoCompletion(3011);
    ASSERT_EQ(log->counters.size(), 1u);
    EXPECT_EQ(log->counters[0], Json({{"favor_count", "cut"}}));
    ASSERT_EQ(favours->favorVideosArr().size(), 1u);
    EXPECT_EQ(grid->numberOfItemsInSection(0), 1);
}

TEST_F(MyVideoListsTest, AReleasedMyCentreIsNeverMessaged) {
    answerVideos(page(Json::array({videoJson(5001)})));
    answerFavours(page(Json::array({videoJson(3010, false, 20007)})));
    auto centre = ZUVMyCenterController::create();
    auto mine = ZUVUserVideoController::create();
    mine->setDelegate(std::weak_ptr<ZUVUserVideoControllerDelegate>(centre));
    show(mine);
    auto favours = ZUVUserFavorVideoController::create();
    favours->setCollectDelegate(std::weak_ptr<ZUVUserFavorVideoControllerDelegate>(centre));
    show(favours);
    // Counted after both screens are up, so that only a request caused by the deletions could
    // raise it.
    const size_t detailsAsked = queriesTo("GetUserDetailInfo").size();

    // This drops the test's own reference. The empty delegate on the next line shows that neither
    // screen kept the centre alive.
    centre.reset();
    EXPECT_FALSE(mine->delegate());
    // The rows still have to go although nobody is left to hear of it.
    mine->deleteVideoByVid(5001);
    favours->deleteFavorVideoByVid(3010);
    runUntilIdle();
    EXPECT_TRUE(mine->videosArr().empty());
    EXPECT_TRUE(favours->favorVideosArr().empty());
    EXPECT_EQ(queriesTo("GetUserDetailInfo").size(), detailsAsked);
}

TEST_F(MyVideoListsTest, AlivingMyCentreAsksForTheDetailsAgainAfterADeletion) {
    answerVideos(page(Json::array({videoJson(5001)})));
    answer("GetUserDetailInfo", StubbedReply::json(page({{"uid", kMe}, {"nick", "小明"}, {"videoCount", 0}})));
    auto centre = ZUVMyCenterController::create();
    // Asking for the view loads it, as in UIKit, so whatever the centre requests on loading is
    // counted before the deletion.
    centre->view();
    auto mine = ZUVUserVideoController::create();
    mine->setDelegate(std::weak_ptr<ZUVUserVideoControllerDelegate>(centre));
    show(mine);
    // Taken once the list is up too, so the difference of one belongs to the deletion.
    const size_t before = queriesTo("GetUserDetailInfo").size();
    mine->deleteVideoByVid(5001);
    runUntilIdle();
    EXPECT_EQ(queriesTo("GetUserDetailInfo").size(), before + 1);
}

TEST_F(MyVideoListsTest, MalformedAndHugeRepliesStillShowWhatTheyCan) {
    // One sound video among a text, a number, an array and a null. The entry added below has a
    // title of 1,048,576 characters and text where its vid and private flag should be numbers.
    Json entries = Json::array({Json("text"), Json(12), videoJson(5001), Json::array(), nullptr});
    Json odd = videoJson(5002);
    odd["title"] = std::string(1 << 20, 'a');
    odd["vid"] = "5002";
    odd["privateFlag"] = "yes";
    entries.push_back(odd);
    answerVideos(page(entries));
    auto mine = showVideos();
    auto table = mine->tableView();
    const int64_t rows = table->numberOfRowsInSection(0);
    // The heights are not compared with anything; asking for them makes each kept row, with
    // whatever title it has, go through measuring.
    for (int64_t row = 0; row < rows; ++row)
        mine->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0));
    // How many of the odd entries become rows is left open; the sound one has to.
    EXPECT_GE(rows, 1);

    // A thousand videos in one reply, to show that the limit holds for what is stored and for what
    // the table displays.
    answerVideos(page(videos(100000, 1000)));
    mine->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(mine->videosArr().size(), ZUVReplyList::kMostPerPage) << "the reply is cut to a page";
    EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<int64_t>(ZUVReplyList::kMostPerPage));
}

}  // namespace
