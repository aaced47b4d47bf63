// The follow tab's suggested users page against a real server on
// 127.0.0.1: its pages and their endings, the rows (widths of name and
// tags, the follow with its rollback, the strip's marks and remembered
// position), the video tap that opens the pager, and the notification
// walks of its model.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "NSNotificationCenter.h"
#include "RefreshFooter.h"
#include "ToastHUD.h"
#include "UI/Follow/Model/ZUVLabelTagInfo.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Follow/ZUVNewestCollectionCell.h"
#include "UI/Follow/ZUVNewestController.h"
#include "UI/Follow/ZUVNewestControllerModel.h"
#include "UI/Follow/ZUVNewestPersonVideoCell.h"
#include "UI/Follow/ZUVNewestPlayController.h"
#include "UI/Follow/ZUVSuggestFollowPersonCell.h"
#include "UI/Follow/ZUVTagsView.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIScrollView+Refresh.h"
#include "UITabBarController.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "../Home/LoopbackPageTest.h"

namespace {

// Both paths serve twice: to script the server's replies and to pick requests out of its log.
constexpr const char* kSuggestedListPath = "/qvapi/GetRecommendUserList";
constexpr const char* kSuggestedFollowPath = "/qvapi/FollowUser";
// Kept clear of the ids from 20001 up that the suggested persons use, so the viewer is never one
// of them.
constexpr int64_t kSuggestedViewer = 880002;
// 2026-03-10 12:00 UTC.
constexpr double kSuggestedNoon = 1'773'144'000;

// The uid is 20001 whoever's strip the video lands in. There is no "time" key; a test that needs a
// dated video adds it.
Json suggestedVideo(int64_t vid, int64_t price = 0, int64_t playCount = 7) {
    return {{"vid", vid}, {"uid", 20001}, {"imgUrl", ""}, {"price", price}, {"playCount", playCount},
            {"des", "视频 " + std::to_string(vid)}};
}
// Video ids are uid * 10 + i, so the second video of 20003 is 200031. Keep to ten videos at most:
// an eleventh of 20001 would be 200020, which is the first of 20002.
Json suggestedPerson(int64_t uid, int videos = 3, int relation = 0) {
    Json list = Json::array();
    for (int i = 0; i < videos; ++i) list.push_back(suggestedVideo(uid * 10 + i));
    return {{"uid", uid},          {"nick", "人" + std::to_string(uid)},
            {"head", ""},          {"userRelation", relation},
            {"des", "说明"},       {"videoList", list},
            {"labelList", Json::array({{{"label", "美食"}, {"color", 15091004}}})}};
}

// Runs the real follow tab inside a tab bar and navigation controller, with a loopback server
// giving the replies. A test scripts the list with answer(), calls openTab(), then acts on rows,
// footer or notifications and calls settle() before reading the model, the views or the request
// log. Replies must be scripted before the step that asks for them, because a new one replaces the
// last for its path. Row tests skip the tab and lay out a single cell in the window.
class SuggestedUsersTest : public LoopbackPageTest {
protected:
    // The clock is fixed after the base set-up so that "today" is the same day on each run.
    // Follows succeed unless a test scripts another reply; the list has no reply here, so each
    // test that opens the tab sets one first.
    void SetUp() override {
        LoopbackPageTest::SetUp();
        setWallDate(kSuggestedNoon);
        server.replyJson("GET", kSuggestedFollowPath, R"({"errcode":0})");
    }
    // Lets go of the controllers from the outermost container inwards, the reverse of how
    // openTab() nests them.
    void releasePages() override {
        navigation = nullptr;
        tabs = nullptr;
        follow = nullptr;
    }

    // Token, state and own record belong together: the token and the record carry the same uid.
    // Call it before openTab(), since being signed in decides which page the tab opens on.
    static void signIn() {
        ZUVLoginToken::setLoginToken("tok-suggest", kSuggestedViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kSuggestedViewer;
        ZUVPersonInfo::setMyself(myself);
    }
    // Wraps the data in a successful reply. It replaces the previous one, so a later page is
    // answered right before the footer or the refresh asks for it.
    void answer(const Json& data) { server.replyJson("GET", kSuggestedListPath, Json{{"errcode", 0}, {"data", data}}.dump()); }
    // Uids run on from first: people(20021, 2) gives 20021 and 20022, which continues a first page
    // of twenty that began at 20001.
    Json people(int64_t first, int count, int videos = 3) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(suggestedPerson(first + i, videos));
        return list;
    }

    // Signed out, the follow tab opens on this page.
    void openTab() {
        follow = ZUVMainFollowController::create();
        tabs = UITabBarController::create();
        // The follow tab sits at index 1 between two empty controllers, so a test can hide the
        // page by selecting 0 and bring it back with 1.
        tabs->setViewControllers({UIViewController::create(), follow, UIViewController::create()}, false);
        tabs->setSelectedIndex(1);
        navigation = UINavigationController::createWithRootViewController(tabs);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
    }
    // Queued work and replies run first, then a second passes for timers and animations. The
    // layout that follows can start work of its own, hence the second run. Tests that must see the
    // state before a reply check it ahead of this call.
    void settle() {
        runUntilIdle();
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    std::shared_ptr<ZUVNewestController> page() const { return follow->controllerNewest(); }
    // This is the model's own array and not a copy: a change made through it changes what the page
    // shows, and a refresh swaps the records under it.
    const std::vector<std::shared_ptr<ZUVNewestPersonInfo>>& items() const {
        return page()->modelController()->arrayItems;
    }
    // The "from" values in the order the requests came, over the whole test. The log is not
    // cleared between steps, so expectations list the full sequence.
    std::vector<std::string> listFroms() const {
        std::vector<std::string> froms;
        for (const auto& request : server.requests())
            if (request.path == kSuggestedListPath) froms.push_back(queryValue(queryPairs(request.query), "from"));
        return froms;
    }
    // Each comparison adds 0 or 1. The count covers the whole test, so compare it with a value
    // taken before the step of interest.
    std::size_t followRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == kSuggestedFollowPath;
        return count;
    }
    // Null when no footer is attached, which tests use to tell whether load-more is offered.
    std::shared_ptr<RefreshFooter> footer() const { return UIScrollView_Refresh::footer(*page()->tableView()); }
    // A table returns cells only for rows on screen, so this is null for the others and for a cell
    // of another class. The row is looked up afresh on each call because a reload may put another
    // cell in its place.
    std::shared_ptr<ZUVNewestPersonVideoCell> row(int64_t index) const {
        return std::dynamic_pointer_cast<ZUVNewestPersonVideoCell>(
            page()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    // Empty when no toast is up, so a test can compare the text without asking first whether one
    // is visible.
    static std::string toastText() {
        return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : std::string();
    }
    // A row alone, laid out at the screen's width.
    std::shared_ptr<ZUVNewestPersonVideoCell> rowShowing(const std::shared_ptr<ZUVNewestPersonInfo>& info) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVNewestPersonVideoCell>(nullptr);
        cell->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width,
                                  ZUVNewestPersonVideoCell::heightForCell()));
        // The cell has to be in the window for the layout pass below to reach it.
        window->addSubview(cell);
        cell->setInfo(info);
        window->layoutIfNeeded();
        return cell;
    }
    static std::shared_ptr<ZUVNewestPersonInfo> record(const Json& json) {
        return ZUVNewestPersonInfo::recordFromDictionary(json);
    }

    Finger finger;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<ZUVMainFollowController> follow;
};

TEST_F(SuggestedUsersTest, TheFirstPageLoadsWhenThePageShowsAndTheListEndsOnlyOnDataThatIsNoList) {
    answer(people(20001, 20));
    openTab();
    // One request although the tab is both created and selected; "from" is 0 because nothing is
    // loaded yet.
    EXPECT_EQ(listFroms(), std::vector<std::string>{"0"});
    ASSERT_EQ(items().size(), 20u);
    EXPECT_TRUE(page()->modelController()->hasLoadInfo);
    EXPECT_EQ(page()->tableView()->tableFooterView(), nullptr);
    ASSERT_TRUE(footer());
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->labelName()->text(), "人20001");

    // A second appearance with nothing changed asks nothing.
    page()->eventViewWillAppear();
    settle();
    EXPECT_EQ(listFroms().size(), 1u);

    // An empty later page stops the spinner; the next scroll asks again.
    answer(Json::array());
    // Starting the footer by hand stands for scrolling to the end of the list.
    footer()->beginRefreshing();
    settle();
    // An empty list is not taken for the end. Nothing was added, so the next request asks from 20
    // once more.
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);
    // These two have no videos, which gives them the short row checked below.
    answer(people(20021, 2, 0));
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(items().size(), 22u);
    // Row 21 is the last of 22 and has no strip, so it is 60 high; row 0 keeps the full 267.
    EXPECT_EQ(page()->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(21, 0)).size.height, 60);
    EXPECT_EQ(page()->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 267);
    // An object under "data" becomes null in the transform, and that is what ends the list.
    server.replyJson("GET", kSuggestedListPath, R"({"errcode":0,"data":{"uid":1}})");
    footer()->beginRefreshing();
    settle();
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);
    // "from" is the number of people already held: 20 twice, since the empty page added none, then
    // 22 after the two short rows.
    EXPECT_EQ(listFroms(), (std::vector<std::string>{"0", "20", "20", "22"}));

    // A refresh starts again from 0 and replaces the list, marks and all.
    items()[0]->offsetX = 120;
    answer(people(20001, 1));
    page()->changeToolBarAgainSelect();
    settle();
    EXPECT_EQ(listFroms().back(), "0");
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->offsetX, 0);
    // The footer had reached its end before the refresh and must be able to load again afterwards.
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);
}

TEST_F(SuggestedUsersTest, EmptyAndFailedFirstPagesShowTheNetworkPlaceholder) {
    answer(Json::array());
    openTab();
    // An empty first page counts as loaded, while the refused one further down does not. Both show
    // the same placeholder.
    EXPECT_TRUE(page()->modelController()->hasLoadInfo);
    EXPECT_EQ(page()->tableView()->tableFooterView(), page()->holderViewNetFailed());
    EXPECT_TRUE(footer()) << "the load-more footer is attached even to an empty list";

    // A failure keeps what was loaded; never loaded, the page asks again on
    // its next appearance.
    follow = nullptr;
    server.replyJson("GET", kSuggestedListPath, R"({"errcode":-1})");
    // Opening the tab again builds new controllers, so this part starts from a page that has never
    // loaded.
    openTab();
    EXPECT_FALSE(page()->modelController()->hasLoadInfo);
    EXPECT_EQ(page()->tableView()->tableFooterView(), page()->holderViewNetFailed());
    answer(people(20001, 1));
    // Running the button's block directly stands for a tap on the placeholder. The load that
    // follows fills the list and takes the placeholder away.
    page()->holderViewNetFailed()->blockButtonEvent();
    settle();
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(page()->tableView()->tableFooterView(), nullptr);
}

TEST_F(SuggestedUsersTest, AFollowShowsAtOnceAndRollsBackWithAToastWhenItFails) {
    signIn();
    // Relations 0, 2 and 1 in rows 0, 1 and 2: not followed, not followed with the step 2 to 3
    // ahead, and followed already.
    Json list = Json::array({suggestedPerson(20001), suggestedPerson(20002, 3, 2), suggestedPerson(20003, 3, 1)});
    answer(list);
    openTab();  // signed in, it opens on the dynamics; turn to the suggested users
    // Page and title are moved separately, and the settle after them lets the list load.
    follow->clickTitleView_toScollPageToIndex(1);
    follow->titleView()->setSelectIndex(1);
    settle();
    ASSERT_EQ(items().size(), 3u);
    ASSERT_TRUE(row(0) && row(1) && row(2));
    EXPECT_FALSE(row(0)->buttonFollow()->isHidden());
    EXPECT_TRUE(row(0)->buttonCareCancle()->isHidden());
    // Being followed is not enough for the second button: it shows only for a follow made while
    // the list is up, which the record keeps in followBecauseOneClick.
    EXPECT_TRUE(row(2)->buttonFollow()->isHidden() && row(2)->buttonCareCancle()->isHidden())
        << "a person the server lists as followed gets no button";

    // Relation 2: followed at once, 3 after the reply.
    row(1)->buttonFollow()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Read before settle(), so the relation has changed without waiting for the reply.
    EXPECT_EQ(items()[1]->userRelation, 3);
    EXPECT_FALSE(row(1)->buttonCareCancle()->isHidden());
    settle();
    EXPECT_FALSE(items()[1]->followIng);
    // Still 3 after the reply: the success does not take the step a second time.
    EXPECT_EQ(items()[1]->userRelation, 3);

    // A refused follow: "已关注" at once, a second tap while in flight
    // sends nothing, then the rollback.
    server.replyJson("GET", kSuggestedFollowPath, R"({"errcode":-1})");
    // Taken here because the log already holds the follow of row 1.
    const std::size_t sent = followRequests();
    row(0)->buttonFollow()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(items()[0]->userRelation, 1);
    EXPECT_TRUE(items()[0]->followIng);
    EXPECT_TRUE(row(0)->buttonFollow()->isHidden());
    EXPECT_FALSE(row(0)->buttonCareCancle()->isHidden());
    // Called directly because the follow button is hidden by now. While followIng is set, the call
    // only shows the toast.
    row(0)->changeFollowStatus([] {});
    EXPECT_EQ(toastText(), ZUVNewestPersonVideoCell::kFollowingText);
    // Even an event on the hidden button must not start another request, which the count below
    // confirms.
    row(0)->buttonFollow()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(followRequests(), sent + 1);
    // The rollback takes 1 back to 0. Both flags go too; a leftover followIng would block the next
    // try, and a leftover followBecauseOneClick would mark a follow that never held.
    EXPECT_EQ(items()[0]->userRelation, 0);
    EXPECT_FALSE(items()[0]->followIng);
    EXPECT_FALSE(items()[0]->followBecauseOneClick);
    EXPECT_EQ(toastText(), ZUVNewestPersonVideoCell::kFollowFailedText);
    EXPECT_FALSE(row(0)->buttonFollow()->isHidden()) << "the page's block redrew the row";
    EXPECT_TRUE(row(0)->buttonCareCancle()->isHidden());
}

TEST_F(SuggestedUsersTest, SignedOutAFollowTapAsksNothing) {
    answer(Json::array({suggestedPerson(20001)}));
    openTab();
    ASSERT_TRUE(row(0));
    row(0)->buttonFollow()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    // The relation is checked as well as the request count, because a follow changes the record
    // before it sends. Signed out, neither may happen.
    EXPECT_EQ(followRequests(), 0u);
    EXPECT_EQ(items()[0]->userRelation, 0);
}

TEST_F(SuggestedUsersTest, AVideoTapOpensThePagerOverTheTabBarAndRecordsTheRoute) {
    answer(people(20001, 3));
    openTab();
    ASSERT_TRUE(row(0));
    // The strip is a collection view inside a table row, so the tap has to get through the table
    // to the item.
    auto item = row(0)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(item);
    // A finger on the strip's first video, inside the table's row.
    finger.tap(item);
    ASSERT_TRUE(page()->controllerPlay());
    // Holding the pager here keeps it alive after the page lets go of it, so its view and parent
    // can still be checked once it is closed.
    auto pager = page()->controllerPlay();
    // The pager is a child of the tab bar controller and not of the page, which is how it covers
    // the bar too.
    EXPECT_EQ(pager->parentViewController(), tabs);
    EXPECT_EQ(pager->view()->superview(), tabs->view());
    EXPECT_EQ(pager->personInfo(), items()[0]);
    EXPECT_EQ(pager->items().size(), 3u);
    // Both numbers are 501 plus an index, first the person's row and then the video's place: row 0
    // and video 0 give 501:501, while row 2 and video 1 below give 503:502.
    EXPECT_EQ(pager->route, "A19:501:501");

    // Closed at once: the fade gives the tab back, and the end of the
    // fade-in no longer hides the status bar.
    pager->closeDismissViewController();
    // The second lets the fade run out; only then does the page drop the pager and the view leave
    // the tab bar controller.
    advance(1);
    EXPECT_FALSE(page()->controllerPlay());
    EXPECT_FALSE(pager->view()->superview());
    EXPECT_FALSE(pager->parentViewController());
    EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden());

    // The second video of the third person.
    page()->newestPersonVideoCollectionCellInfo(items()[2], items()[2]->videoList, items()[2]->videoList[1]);
    runUntilIdle();
    page()->controllerPlay()->closeDismissViewController();
    std::vector<std::string> taps;
    for (const auto& request : server.requests()) {
        // The log holds list requests and other events too; only e3001 entries count as taps here.
        // The dimensions are JSON text inside one query value and need a parse of their own.
        if (request.path != "/qvapi/Statistics") continue;
        QueryPairs query = queryPairs(request.query);
        if (queryValue(query, "e") != "e3001") continue;
        Json dims = Json::parse(queryValue(query, "custom_dim"));
        taps.push_back(queryValue(query, "pos") + " " + queryValue(query, "route") + " " +
                       dims.value("s0002", "") + " " + std::to_string(dims.value("s0004", 0)));
    }
    // Position and route carry the same value. The last number is the video id: 20001 * 10 + 0 and
    // 20003 * 10 + 1.
    EXPECT_EQ(taps, (std::vector<std::string>{"A19:501:501 A19:501:501 A24 200010",
                                              "A19:503:502 A19:503:502 A24 200031"}));
    // Lets the second pager finish closing before the next part.
    advance(1);

    // Without a tab bar controller a tap does nothing.
    auto alone = ZUVNewestController::create();
    (void)alone->view();
    // This page has its view but no parent, so there is no tab bar controller to put a pager on.
    alone->newestPersonVideoCollectionCellInfo(items()[0], items()[0]->videoList, items()[0]->videoList[0]);
    EXPECT_FALSE(alone->controllerPlay());
}

TEST_F(SuggestedUsersTest, AvatarAndNameTapsOpenThePersonsCentre) {
    answer(Json::array({suggestedPerson(20001)}));
    openTab();
    ASSERT_TRUE(row(0));
    auto app = AppDelegate::create();
    // The delegate is given the test's window and is set only around the tap, then cleared while
    // app is still alive.
    app->setWindow(window);
    UIApplication::sharedApplication()->setDelegate(app);
    finger.tap(row(0)->labelName());
    settle();
    UIApplication::sharedApplication()->setDelegate(nullptr);
    // The tab bar controller at the root plus the page that the tap pushed.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(SuggestedUsersTest, TheModelWalksFollowsSharesAndSignOuts) {
    // 20001 stands in the list twice, to tell walks that change each match from those that stop at
    // the first. 20003 is followed already and has no videos, so the walks over videos must cope
    // with an empty list.
    answer(Json::array({suggestedPerson(20001), suggestedPerson(20002, 2), suggestedPerson(20001), suggestedPerson(20003, 0, 3)}));
    openTab();
    ASSERT_EQ(items().size(), 4u);
    // One negative and one positive price, so the sign-out at the end shows which of them it
    // changes.
    items()[1]->videoList[0]->price = -5;
    items()[1]->videoList[1]->price = 50;
    items()[2]->videoList[0]->vid = items()[0]->videoList[0]->vid;

    auto post = [](const char* name, ValueMap info) {
        NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, std::move(info));
    };
    // An unfollow for someone in the list, then a follow of someone already at relation 3. Neither
    // may ask for a redraw.
    post(ZUVVideoRowsSync::kFollowUnFollowNotification, {{"KeyInfo_Uid", Value(Json(20001))}, {"KeyInfo_IsFollow", Value(Json(false))}});
    post(ZUVVideoRowsSync::kFollowUnFollowNotification, {{"KeyInfo_Uid", Value(Json(20003))}, {"KeyInfo_IsFollow", Value(Json(true))}});
    runUntilIdle();
    EXPECT_FALSE(page()->modelController()->needReloadData) << "an unfollow and a followed person change nothing";
    // Uid as text and flag as a number: the model has to read both as it would 20001 and true.
    post(ZUVVideoRowsSync::kFollowUnFollowNotification, {{"KeyInfo_Uid", Value(Json("20001"))}, {"KeyInfo_IsFollow", Value(Json(1))}});
    runUntilIdle();
    EXPECT_EQ(items()[0]->userRelation, 1);
    EXPECT_EQ(items()[2]->userRelation, 1) << "a person listed twice changes twice";
    EXPECT_TRUE(items()[0]->followBecauseOneClick && items()[2]->followBecauseOneClick);
    // The model only marks the change; the rows wait for the page's next appearance, which redraws
    // them and clears the mark.
    EXPECT_TRUE(page()->modelController()->needReloadData);
    // The next appearance redraws: "已关注" on both rows.
    page()->eventViewWillAppear();
    settle();
    EXPECT_FALSE(page()->modelController()->needReloadData);
    EXPECT_FALSE(row(0)->buttonCareCancle()->isHidden());

    // Both entries of 20001 begin with the same video, so the id matches in rows 0 and 2.
    const int64_t shared = items()[0]->videoList[0]->vid;
    const int64_t before = items()[0]->videoList[0]->shareCount;
    post(ZUVVideoRowsSync::kShareVideoSuccessNotification, {{"vid", Value(Json(shared))}});
    runUntilIdle();
    EXPECT_EQ(items()[0]->videoList[0]->shareCount, before + 1);
    // Unlike the follow, which changes each entry of the person, a share stops at the first video
    // found.
    EXPECT_EQ(items()[2]->videoList[0]->shareCount, before) << "only the first match";

    post(ZUVLoginToken::kLoginOutNotification, {});
    runUntilIdle();
    // Sign-out turns a negative price positive, -5 to 5, and leaves 50 alone.
    EXPECT_EQ(items()[1]->videoList[0]->price, 5);
    EXPECT_EQ(items()[1]->videoList[1]->price, 50);
}

TEST_F(SuggestedUsersTest, ASignInWhileThePageIsHiddenReloadsItAtTheNextAppearance) {
    answer(Json::array({suggestedPerson(20001)}));
    openTab();
    // Checked right after the post, without running the queue, so the model must decide within the
    // notification itself.
    NSNotificationCenter::defaultCenter()->postNotificationName("LoginSuccessNotification", nullptr, {});
    EXPECT_TRUE(page()->modelController()->hasLoadInfo) << "shown: nothing reloads";
    tabs->setSelectedIndex(0);
    NSNotificationCenter::defaultCenter()->postNotificationName("LoginSuccessNotification", nullptr, {});
    // Hidden, the page only forgets that it has loaded and drops its footer. The request waits for
    // the next appearance.
    EXPECT_FALSE(page()->modelController()->hasLoadInfo);
    EXPECT_FALSE(footer());
    tabs->setSelectedIndex(1);
    settle();
    // The second "0" is that reload: it starts from the beginning and does not continue after the
    // person already held.
    EXPECT_EQ(listFroms(), (std::vector<std::string>{"0", "0"}));
}

// --- The row alone

TEST_F(SuggestedUsersTest, RowHeightsAndTheNameAgainstTheTags) {
    // The two heights differ by 207, the height of a strip item in the test further down.
    EXPECT_DOUBLE_EQ(ZUVNewestPersonVideoCell::heightForCell(), 267);
    EXPECT_DOUBLE_EQ(ZUVNewestPersonVideoCell::heightForCellNoVideo(), 60);
    // The width that name and tags share, 257 on a screen 375 wide.
    const double line = 375 - 118;
    Json manyTags = Json::array();
    // Far more tags and a far longer name than could fit, so a row that built a view for each tag
    // would stand out in the subview count.
    for (int i = 0; i < 10'000; ++i) manyTags.push_back({{"label", "标签" + std::to_string(i)}, {"color", i}});
    const std::string hugeName(1 << 20, 'n');

    Json wide = suggestedPerson(20001);
    wide["nick"] = hugeName;
    wide["labelList"] = manyTags;
    auto cell = rowShowing(record(wide));
    // Name and tags both too wide: the name gets 0.3 of the line, 77.1, and the tags the other
    // 179.9.
    EXPECT_DOUBLE_EQ(cell->nameWidth(), 0.3 * line);
    EXPECT_DOUBLE_EQ(cell->tagsWidth(), line - 0.3 * line);
    EXPECT_DOUBLE_EQ(cell->labelName()->frame().size.width, 0.3 * line);
    EXPECT_DOUBLE_EQ(cell->tagView()->frame().size.width, line - 0.3 * line);
    EXPECT_LT(cell->tagView()->subviews().size(), 1000u) << "tags that could never show are not made";
    // A tag that reaches past the width given to the tags must be cut at the edge and not draw
    // over what lies beside it.
    EXPECT_TRUE(cell->tagView()->clipsToBounds());

    // Now a single short tag beside the huge name. The name may take 0.4 of the line, 102.8, which
    // leaves 154.2 for the tags.
    Json together = suggestedPerson(20001);
    together["nick"] = hugeName;
    cell->setInfo(record(together));
    EXPECT_DOUBLE_EQ(cell->nameWidth(), 0.4 * line);
    EXPECT_DOUBLE_EQ(cell->tagsWidth(), line - 0.4 * line);

    Json fits = suggestedPerson(20001);
    fits["nick"] = "阿";
    // The blank tag comes first on purpose: the visible one is at place 1 and so starts at 1 * 5,
    // although nothing is drawn before it.
    fits["labelList"] = Json::array({{{"label", " "}}, {{"label", "美食"}, {"color", 15091004}}});
    cell->setInfo(record(fits));
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->nameWidth(), 20) << "a short name keeps at least 20";
    ASSERT_EQ(cell->tagView()->subviews().size(), 1u) << "a blank tag is not shown";
    EXPECT_DOUBLE_EQ(cell->tagView()->subviews()[0]->frame().origin.x, 5) << "the gap counts by place in the list";
    // That leading gap counts in the width as well, so the tag view is 5 wider than its only tag.
    EXPECT_DOUBLE_EQ(cell->tagsWidth(), cell->tagView()->subviews()[0]->frame().size.width + 5);
    EXPECT_EQ(cell->tagView()->subviews()[0]->frame().size.height, 13);
}

TEST_F(SuggestedUsersTest, StripItemsShowTheirMarksCountsAndTodaysVideos) {
    auto cell = ZUVNewestCollectionCell::create(CGRectMake(0, 0, 150, 207));
    window->addSubview(cell);
    // Price picks the mark: 0 gives one image, 5 and -5 the other. 10,000 plays are still written
    // out, while 15,000 are divided by 10,000 and shown as 1.50万. An hour before noon is still
    // today, the same hour a day earlier is not, and a video without a time never is.
    struct Case {
        int64_t price, plays;
        std::optional<double> time;
        const char* mark;
        const char* count;
        bool today;
    } cases[] = {
        {0, 10'000, kSuggestedNoon - 3600, "newest_cellplay", "10000", true},
        {5, 15'000, kSuggestedNoon - 86'400, "icon_pivrabi_recommend", "1.50万", false},
        {-5, 3, std::nullopt, "icon_pivrabi_recommend", "3", false},
    };
    for (const Case& c : cases) {
        Json json = suggestedVideo(1, c.price, c.plays);
        // The key is written only when there is a time, so the last case really leaves it out
        // instead of sending null.
        if (c.time) json["time"] = static_cast<int64_t>(*c.time);
        cell->setInfo(ZUVViedoInfo::recordFromDictionary(json));
        // This compares image objects and not pixels; it relies on imageNamed giving the same
        // object for the same name.
        EXPECT_EQ(cell->imageViewPlay()->image(), UIImage::imageNamed(c.mark)) << c.mark;
        EXPECT_EQ(cell->labelNumberPlay()->text(), c.count);
        EXPECT_EQ(cell->imageViewTodayUpdate()->isHidden(), !c.today) << c.count;
    }

    // One short line, or two cut at the tail.
    const double line = MakeSystemFont(12)->lineHeight();
    // The spaces around the text are trimmed before it is measured and shown.
    cell->setDescText("  短  ");
    window->layoutIfNeeded();
    EXPECT_EQ(cell->labelDesc()->attributedText()->string(), "短");
    EXPECT_NEAR(cell->labelDesc()->frame().size.height, line, 1e-3);
    cell->setDescText(std::string(400, 'w'));
    window->layoutIfNeeded();
    // Two lines plus 3 of spacing between them: 400 letters would need more, but the label stops
    // at two.
    EXPECT_NEAR(cell->labelDesc()->frame().size.height, 2 * line + 3, 1e-3);
}

TEST_F(SuggestedUsersTest, EachPersonsStripKeepsItsPositionWhileTheRowIsReused) {
    // Eight videos give each strip enough length to be scrolled to 200.
    auto first = record(suggestedPerson(20001, 8));
    auto second = record(suggestedPerson(20002, 8));
    auto cell = rowShowing(first);
    // Scrolling writes the offset to the shown person's record at once; nothing has to be saved
    // when the row is reused.
    cell->collectionView()->setContentOffset(CGPointMake(200, 0));
    EXPECT_EQ(first->offsetX, 200);
    // The strip moves back to 0 for the second person. That move must not be written to the first
    // person's record, or the 200 expected at the end would be lost.
    cell->setInfo(second);
    EXPECT_EQ(second->offsetX, 0) << "the reused row's old position is not the new person's";
    EXPECT_EQ(cell->collectionView()->contentOffset().x, 0);
    cell->setInfo(first);
    EXPECT_EQ(cell->collectionView()->contentOffset().x, 200);
}

// --- The selectable person row

TEST_F(SuggestedUsersTest, TheSelectablePersonRowPlacesOneOrTwoLinesOfDescription) {
    // No record is set yet, so these are the cell's own defaults: placeholder image, no badge,
    // empty name, unselected mark.
    auto cell = ZUVBaseCell::cellFromTableView<ZUVSuggestFollowPersonCell>(nullptr);
    EXPECT_EQ(cell->imageViewIcon()->image(), UIImage::imageNamed("placeholder_person"));
    EXPECT_TRUE(cell->imageViewVip()->isHidden());
    EXPECT_EQ(cell->labelName()->text(), "");
    EXPECT_EQ(cell->imageViewSelect()->image(), UIImage::imageNamed("more_unselected"));

    auto someone = ZUVPersonInfo::create();
    someone->nick = "阿青";
    someone->des = "  一行  ";
    someone->vipFlag = true;
    someone->selectChoose = true;
    cell->setItem(someone);
    // With one line of description the name sits at 26 and the description at 53. Two lines move
    // them up to 19 and 42, which makes room for the taller text.
    EXPECT_EQ(cell->labelName()->frame().origin.y, 26);
    EXPECT_EQ(cell->labelSuggestDesc()->frame().origin.y, 53);
    EXPECT_FALSE(cell->imageViewVip()->isHidden());
    EXPECT_EQ(cell->imageViewSelect()->image(), UIImage::imageNamed("more_selected"));

    someone->des = std::string(300, 'w');
    cell->setItem(someone);
    // Taken from the label's own font, so the check does not depend on a fixed size. The height is
    // only bounded from below, as spacing between the lines may add to it.
    const double line = cell->labelSuggestDesc()->font()->lineHeight();
    EXPECT_EQ(cell->labelName()->frame().origin.y, 19);
    EXPECT_EQ(cell->labelSuggestDesc()->frame().origin.y, 42);
    EXPECT_GE(cell->labelSuggestDesc()->frame().size.height, 2 * line);

    // setItem() takes person records only. A video leaves the earlier person in place and does not
    // clear the row.
    cell->setItem(ZUVViedoInfo::create());
    EXPECT_EQ(cell->item(), someone) << "another kind of record is ignored";
}

}  // namespace
