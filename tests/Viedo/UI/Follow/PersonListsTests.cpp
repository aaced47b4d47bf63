// The fans list and the follow list: the page requests and their replies
// (empty, malformed, paged), the rows' button for each relation (also on a
// reused row), follow and unfollow from a row with their alerts, and a
// person's centre reporting a follow back into its row, also after a
// refresh replaced the rows.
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
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "NSNotificationCenter.h"
#include "RefreshFooter.h"
#include "UI/Follow/People/ZUVAttentionCell.h"
#include "UI/Follow/People/ZUVFansCell.h"
#include "UI/Follow/ZUVResult+Follow.h"
#include "UI/Follow/ZUVUserFansController.h"
#include "UI/Follow/ZUVUserFollowController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"

namespace {

// The lists belong to the signed-in user: this id goes into the login token and into the user
// given to each screen.
constexpr int64_t kListOwner = 4242;

// The name contains the id, so a row's text shows whose it is. Odd ids carry the VIP flag and even
// ones do not.
Json listedPersonJson(int64_t uid, int64_t relation) {
    return {{"uid", uid}, {"nick", "用户" + std::to_string(uid)}, {"head", ""}, {"des", "简介"},
            {"vipFlag", uid % 2}, {"userRelation", relation}};
}

// The ids run on from first, so row i holds first + i: a list from 100 has id 101 in row 1. A
// count of 0 gives an empty list.
Json listedPeople(int64_t first, int64_t count, int64_t relation) {
    Json list = Json::array();
    for (int64_t i = 0; i < count; ++i) list.push_back(listedPersonJson(first + i, relation));
    return list;
}

// Wraps data in a successful reply. Null data is enough for follow and unfollow, where only the
// errcode matters.
Json replyPage(const Json& data) { return {{"errcode", 0}, {"data", data}}; }

// Runs the fans and follow screens inside a real navigation stack, with the follow requests
// answered by success unless a test says otherwise.
class PersonListsTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        // Has to happen before the first reply arrives, because these transforms turn the replies
        // into the records that the tests read.
        ZUVResult_Follow::registerFollowResultTransforms();
        ZUVLoginToken::setLoginToken("tok-4242", kListOwner);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        myself = ZUVPersonInfo::create();
        myself->uid = kListOwner;
        navigation = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        answer("FollowUser", StubbedReply::json(replyPage(nullptr)));
        answer("UnFollowUser", StubbedReply::json(replyPage(nullptr)));
        // Records "add" or "cut" for each posted change in order, so a test can also see that a
        // failed or cancelled action posted nothing.
        NSNotificationCenter::defaultCenter()->addObserver(this, "FollowOrCancelFollow", [this](const auto& note) {
            counts.push_back(note->userInfoValue("follow_count").json().template get<std::string>());
        });
    }

    // Takes the whole reply and not just its data, so that a test can also pass an error code or
    // malformed data.
    void answerFans(const Json& reply) { answer("GetFansListForUser", StubbedReply::json(reply)); }
    void answerFollows(const Json& reply) { answer("GetFollowListForUser", StubbedReply::json(reply)); }

    // The user is set before the push, since the first request needs the id. The first layout
    // brings the screen up, the idle run delivers the reply, and the second layout makes the rows
    // for it.
    template <class Screen>
    std::shared_ptr<Screen> show() {
        auto screen = Screen::create();
        screen->setUserInfo(myself);
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        runUntilIdle();
        window->layoutIfNeeded();
        return screen;
    }

    // Keeps the order of sending, so index 0 is the first page and index 1 the next request.
    std::vector<QueryPairs> queriesTo(const std::string& key) const {
        std::vector<QueryPairs> found;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) found.push_back(queryPairs(request.url.query()));
        return found;
    }

    // Lays the table out first, because cells for changed rows are made only then. The result is
    // null if the row is out of view or its cell is of another type, so callers check it where
    // that matters.
    template <class Cell>
    static std::shared_ptr<Cell> row(const std::shared_ptr<ZUVPersonListController>& screen, int64_t index) {
        screen->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }

    // Reads the record behind a row, which also works for rows out of view. An index past the end
    // throws instead of reading beyond the list.
    static std::shared_ptr<ZUVPersonInfo> record(const std::shared_ptr<ZUVPersonListController>& screen, size_t index) {
        return screen->people().at(index).objectAs<ZUVPersonInfo>();
    }

    // A button without a title reads as empty text, so a comparison fails cleanly.
    static std::string buttonTitle(const std::shared_ptr<ZUVPersonRelationCell>& cell) {
        return cell->relationButton()->currentTitle().value_or("");
    }

    // Sends the control event instead of calling the handler, so the path from the button through
    // the cell to the screen is tested too.
    static void tapButton(const std::shared_ptr<ZUVPersonRelationCell>& cell) {
        cell->relationButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }

    std::shared_ptr<ZUVPersonInfo> myself;
    std::shared_ptr<UINavigationController> navigation;
    // Holds the follow_count values seen so far, oldest first.
    std::vector<std::string> counts;
};

TEST_F(PersonListsTest, TheFirstPageAsksTheUsersPeopleAndAnEmptyNextPageEndsTheList) {
    answerFans(replyPage(listedPeople(100, 20, 2)));
    auto fans = show<ZUVUserFansController>();
    EXPECT_EQ(fans->bar()->title(), "我的粉丝");
    // The table starts below the top 64 points and fills the rest of the screen, 667 - 64 = 603
    // high.
    EXPECT_EQ(fans->tableView()->frame(), CGRectMake(0, 64, 375, 667 - 64));
    ASSERT_EQ(fans->fansModelArr().size(), 20u);
    const auto asked = queriesTo("GetFansListForUser");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked[0], "uid"), "4242");
    EXPECT_EQ(queryValue(asked[0], "from"), "0");
    EXPECT_EQ(queryValue(asked[0], "cnt"), "20");
    EXPECT_EQ(queryValue(asked[0], "token"), "tok-4242");
    EXPECT_TRUE(fans->tableView()->backgroundView()->isHidden());
    // The footer is fetched before the next page is requested, so the same object can be asked for
    // its state afterwards.
    auto footer = UIScrollView_Refresh::footer(*fans->tableView());
    ASSERT_TRUE(footer) << "a full first page keeps load-more";

    answerFans(replyPage(Json::array()));
    fans->refreshFooter();
    runUntilIdle();
    ASSERT_EQ(queriesTo("GetFansListForUser").size(), 2u);
    // The next page starts at the number of rows held, which is 20 after the full first page.
    EXPECT_EQ(queryValue(queriesTo("GetFansListForUser")[1], "from"), "20");
    EXPECT_EQ(fans->fansModelArr().size(), 20u) << "the rows stay";
    // An empty next page ends this list, unlike the video page of a centre, which keeps its footer
    // in that case.
    EXPECT_EQ(footer->state(), RefreshStateNoMoreData);

    answerFollows(replyPage(listedPeople(300, 3, 1)));
    auto follows = show<ZUVUserFollowController>();
    EXPECT_EQ(follows->bar()->title(), "我关注的人");
    EXPECT_EQ(queryValue(queriesTo("GetFollowListForUser").at(0), "uid"), "4242");
    ASSERT_EQ(follows->followModelArr().size(), 3u);
    // Relation 1 appears as a selected button, and the id 300 in the name shows that the row got
    // the first record.
    auto first = row<ZUVAttentionCell>(follows, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nickName()->text(), "用户300");
    EXPECT_EQ(first->descLabel()->text(), "简介");
    EXPECT_TRUE(first->relationButton()->isSelected());
    EXPECT_EQ(buttonTitle(first), "已关注");
    ASSERT_TRUE(first->backgroundColor());
    EXPECT_TRUE(first->backgroundColor()->isEqual(*UIColor::whiteColor()));
}

TEST_F(PersonListsTest, AnEmptyOrFailedFirstPageShowsTheEmptyTextAndNoFooter) {
    answerFans(replyPage(listedPeople(100, 2, 2)));
    auto fans = show<ZUVUserFansController>();
    ASSERT_EQ(fans->fansModelArr().size(), 2u);

    // The same empty list that kept the rows as a next page removes them as a refreshed first
    // page, because a refresh replaces the list.
    answerFans(replyPage(Json::array()));
    fans->refreshHeader();
    runUntilIdle();
    EXPECT_TRUE(fans->fansModelArr().empty()) << "rows shown before the refresh go";
    auto empty = std::dynamic_pointer_cast<TableFootView>(fans->tableView()->backgroundView());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->title(), "您还没有粉丝!");

    answerFollows(replyPage(Json::array()));
    auto follows = show<ZUVUserFollowController>();
    auto followEmpty = std::dynamic_pointer_cast<TableFootView>(follows->tableView()->backgroundView());
    ASSERT_TRUE(followEmpty);
    EXPECT_FALSE(followEmpty->isHidden());
    EXPECT_EQ(followEmpty->title(), "您还没关注过其他人!");
    // With no rows there is nothing to continue from, so the footer is absent and not merely
    // finished.
    EXPECT_FALSE(UIScrollView_Refresh::footer(*follows->tableView()));

    // A failure keeps the rows; data that is no list ends pull-to-refresh.
    answerFollows(replyPage(listedPeople(300, 2, 1)));
    follows->refreshHeader();
    runUntilIdle();
    // An error code leaves both the rows and the refresh header, so the user can try again.
    answerFollows({{"errcode", -1}, {"data", nullptr}});
    follows->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(follows->followModelArr().size(), 2u);
    EXPECT_TRUE(UIScrollView_Refresh::header(*follows->tableView()));
    // This reply is successful but holds an object where a list belongs. The two rows stay, yet
    // the refresh header is taken away, which is how it differs from the error before it.
    answerFollows(replyPage({{"uid", 1}}));
    follows->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(follows->followModelArr().size(), 2u);
    EXPECT_FALSE(UIScrollView_Refresh::header(*follows->tableView()));
}

// Takes one fan through follow, a cancelled unfollow, a failed one and a successful one. The
// relation goes 2, 3, 3, 3, 2, and each step starts from the result of the one before.
TEST_F(PersonListsTest, FollowingBackAFanMakesItMutualAndUnfollowingAsksFirst) {
    answerFans(replyPage(listedPeople(100, 2, 2)));
    auto fans = show<ZUVUserFansController>();
    auto cell = row<ZUVFansCell>(fans, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->relationButton()->isSelected());
    EXPECT_EQ(buttonTitle(cell), "关注");

    tapButton(cell);
    // Checked before the idle run, so that an alert shown by the tap itself would be noticed.
    EXPECT_FALSE(shownAlert()) << "a follow goes at once";
    runUntilIdle();
    EXPECT_EQ(record(fans, 0)->userRelation, 3);
    EXPECT_EQ(queryValue(queriesTo("FollowUser").at(0), "uid"), "100");
    // The cell is looked up again after a change, because the table may have given the row another
    // one.
    cell = row<ZUVFansCell>(fans, 0);
    EXPECT_TRUE(cell->relationButton()->isSelected());
    EXPECT_EQ(buttonTitle(cell), "已互粉");
    EXPECT_EQ(toast(), "已关注");
    EXPECT_EQ(counts, (std::vector<std::string>{"add"}));

    tapButton(cell);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), "提示");
    // The text ends with a plain question mark here and with a full-width one in the follow list.
    // The two must match exactly and cannot be swapped.
    EXPECT_EQ(alert->message(), "确定不再关注此人?");
    fans->clickedButtonAtIndex(alert, 0);
    // The handler is called directly and not through the alert's button, so the test removes the
    // alert itself. Otherwise shownAlert could find the old one next time.
    alert->removeFromSuperview();
    runUntilIdle();
    EXPECT_EQ(record(fans, 0)->userRelation, 3) << "取消";

    // The reply has no data at all, so the errcode alone must be enough to recognise the failure.
    answer("UnFollowUser", StubbedReply::json({{"errcode", -1}}));
    tapButton(row<ZUVFansCell>(fans, 0));
    alert = shownAlert();
    fans->clickedButtonAtIndex(alert, 1);
    alert->removeFromSuperview();
    runUntilIdle();
    EXPECT_EQ(toast(), "取消关注失败");
    EXPECT_EQ(record(fans, 0)->userRelation, 3);

    answer("UnFollowUser", StubbedReply::json(replyPage(nullptr)));
    tapButton(row<ZUVFansCell>(fans, 0));
    alert = shownAlert();
    fans->clickedButtonAtIndex(alert, 1);
    alert->removeFromSuperview();
    runUntilIdle();
    EXPECT_EQ(record(fans, 0)->userRelation, 2);
    EXPECT_EQ(fans->fansModelArr().size(), 2u) << "the row stays";
    EXPECT_EQ(buttonTitle(row<ZUVFansCell>(fans, 0)), "关注");
    // Only the two successful changes were posted; the cancelled and the failed unfollow added
    // nothing.
    EXPECT_EQ(counts, (std::vector<std::string>{"add", "cut"}));

    answer("FollowUser", StubbedReply::json({{"errcode", -1}}));
    // Uses the second row, which is still at relation 2, so a wrong change to 3 after the failed
    // follow would show.
    tapButton(row<ZUVFansCell>(fans, 1));
    runUntilIdle();
    EXPECT_EQ(toast(), "关注失败");
    EXPECT_EQ(record(fans, 1)->userRelation, 2);
}

// The relation goes from 1 to 0 and back to 1, never to 3, because these people do not follow the
// user. The row has to stay after the unfollow, or there would be no button for the second tap.
TEST_F(PersonListsTest, AnUnfollowedPersonKeepsTheRowAndASecondTapFollowsWithoutAsking) {
    answerFollows(replyPage(listedPeople(300, 1, 1)));
    auto follows = show<ZUVUserFollowController>();
    tapButton(row<ZUVAttentionCell>(follows, 0));
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "确定不再关注此人？");
    follows->clickedButtonAtIndex(alert, 1);
    alert->removeFromSuperview();
    runUntilIdle();
    EXPECT_EQ(record(follows, 0)->userRelation, 0);
    EXPECT_EQ(buttonTitle(row<ZUVAttentionCell>(follows, 0)), "关注");
    EXPECT_FALSE(row<ZUVAttentionCell>(follows, 0)->relationButton()->isSelected());

    tapButton(row<ZUVAttentionCell>(follows, 0));
    EXPECT_FALSE(shownAlert());
    runUntilIdle();
    EXPECT_EQ(record(follows, 0)->userRelation, 1);
    EXPECT_EQ(counts, (std::vector<std::string>{"cut", "add"}));
}

// Both cell types go through the same relations, since they differ only for 3: the fans row says
// 已互粉 and the follow row 已关注.
TEST_F(PersonListsTest, AReusedRowShowsTheButtonOfItsOwnRelation) {
    struct Case {
        int32_t relation;
        bool fansSelected;
        const char* fansTitle;
        bool followSelected;
        const char* followTitle;
    };
    // The order makes the selected state flip at every step, so anything left over from the
    // previous person would show. Relation 3 comes again at the end to prove that its title
    // returns.
    const std::vector<Case> cases{{3, true, "已互粉", true, "已关注"},
                                  {0, false, "关注", false, "关注"},
                                  {1, true, "已关注", true, "已关注"},
                                  {2, false, "关注", false, "关注"},
                                  {3, true, "已互粉", true, "已关注"}};
    // No table is needed to make a cell. The same two cells serve every case, which is what reuse
    // in a table amounts to.
    auto fansRow = ZUVFansCell::cellWithTableView(nullptr);
    auto followRow = ZUVAttentionCell::cellWithTableView(nullptr);
    EXPECT_EQ(fansRow->reuseIdentifier(), "MyFansCell");
    EXPECT_EQ(followRow->reuseIdentifier(), "MyAttentionCell");
    EXPECT_EQ(ZUVFansCell::heightForCell(), 65);
    for (const Case& test : cases) {
        auto person = ZUVPersonInfo::create();
        person->userRelation = test.relation;
        fansRow->setOtherInfo(person);
        followRow->setOtherInfo(person);
        EXPECT_EQ(fansRow->relationButton()->isSelected(), test.fansSelected) << test.relation;
        EXPECT_EQ(buttonTitle(fansRow), test.fansTitle) << test.relation;
        // The image belongs to the unselected button only, so it has to go and come back along
        // with the state.
        EXPECT_EQ(fansRow->relationButton()->currentImage() != nullptr, !test.fansSelected) << test.relation;
        EXPECT_EQ(followRow->relationButton()->isSelected(), test.followSelected) << test.relation;
        EXPECT_EQ(buttonTitle(followRow), test.followTitle) << test.relation;
    }
}

TEST_F(PersonListsTest, ACentresFollowComesBackIntoItsRowUnlessARefreshReplacedTheRows) {
    // The three rows hold the ids 100 to 102, so row 1 is the person 101 that the centre's record
    // describes.
    answerFans(replyPage(listedPeople(100, 3, 2)));
    answer("GetUserDetailInfo", StubbedReply::json(replyPage(listedPersonJson(101, 2))));
    answer("GetVideosForUser", StubbedReply::json(replyPage(Json::array())));
    answer("GetUserFavorVideos", StubbedReply::json(replyPage(Json::array())));
    auto fans = show<ZUVUserFansController>();
    fans->didSelectRowAtIndexPath(fans->tableView(), NSIndexPath::indexPathForRow(1, 0));
    advance(1);
    auto centre = std::dynamic_pointer_cast<ZUVOtherCenterController>(navigation->topViewController());
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->userInfo()->uid, 101);
    ASSERT_TRUE(fans->selectedIndexPath());
    EXPECT_EQ(fans->selectedIndexPath()->row, 1);
    // Both sides are compared as the delegate type, because the address of a base part can differ
    // from that of the whole screen.
    EXPECT_EQ(centre->delegate.lock().get(), static_cast<ZUVOtherCenterControllerDelegate*>(fans.get()));

    // Calls the delegate method on the list itself, as the centre would after a follow. The
    // selected row goes from relation 2 to 3, and the false below takes it back to 2.
    fans->userRelationChangeIsFollow(true);
    EXPECT_EQ(record(fans, 1)->userRelation, 3);
    navigation->popViewControllerAnimated(false);
    window->layoutIfNeeded();
    EXPECT_EQ(buttonTitle(row<ZUVFansCell>(fans, 1)), "已互粉");
    fans->userRelationChangeIsFollow(false);
    EXPECT_EQ(record(fans, 1)->userRelation, 2);

    // Somebody else is on that row now, then nobody.
    answerFans(replyPage(listedPeople(500, 3, 2)));
    fans->refreshHeader();
    runUntilIdle();
    fans->userRelationChangeIsFollow(true);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(record(fans, i)->userRelation, 2) << i;
    // With no rows left, the remembered row 1 lies past the end. The call must do nothing instead
    // of reading there.
    answerFans(replyPage(Json::array()));
    fans->refreshHeader();
    runUntilIdle();
    fans->userRelationChangeIsFollow(true);
    EXPECT_TRUE(fans->fansModelArr().empty());
}

// Of the six entries only the first and the last are objects, so two records remain. In the last
// one the text "12" is read as 12, while the unreadable flag and relation become false and 0.
TEST_F(PersonListsTest, TheTransformSkipsNonObjectsAndReadsWrongTypesLeniently) {
    Json data = Json::array({listedPersonJson(1, 3), 7, "text", nullptr, Json::array(),
                             {{"uid", "12"}, {"nick", 5}, {"vipFlag", "x"}, {"userRelation", "oops"}}});
    answerFans(replyPage(data));
    auto fans = show<ZUVUserFansController>();
    ASSERT_EQ(fans->fansModelArr().size(), 2u);
    EXPECT_EQ(record(fans, 0)->uid, 1);
    EXPECT_EQ(record(fans, 1)->uid, 12);
    EXPECT_FALSE(record(fans, 1)->vipFlag);
    EXPECT_EQ(record(fans, 1)->userRelation, 0);

    // About a million bytes without a line break, so only the size limit can shorten it.
    const std::string longLine(1 << 20, 'a');
    EXPECT_EQ(ZUVPersonRelationCell::descriptionLine("第一行\n第二行"), "第一行");
    EXPECT_EQ(ZUVPersonRelationCell::descriptionLine(longLine).size(), ZUVPersonRelationCell::kMostDescriptionBytes);
    std::string wide;
    // The character takes three bytes in UTF-8, so a length divisible by three shows that none was
    // split. The limit itself need not be such a multiple, hence the check for at most that size.
    for (int i = 0; i < 400; ++i) wide += "字";
    const std::string wideCut = ZUVPersonRelationCell::descriptionLine(wide);
    EXPECT_LE(wideCut.size(), ZUVPersonRelationCell::kMostDescriptionBytes);
    EXPECT_EQ(wideCut.size() % 3, 0u) << "cut at a character";
}

// The reply is far longer than a page. The test checks that the surplus is dropped and that
// scrolling to the end costs only a few cells.
TEST_F(PersonListsTest, AFiftyThousandEntryReplyShowsAPageAndScrollsWithOnlyTheRowsInViewMade) {
    answerFans(replyPage(listedPeople(1, 50000, 2)));
    auto fans = show<ZUVUserFansController>();
    const auto kEntries = static_cast<int64_t>(ZUVReplyList::kMostPerPage);
    ASSERT_EQ(fans->fansModelArr().size(), ZUVReplyList::kMostPerPage) << "the reply is cut to a page";
    const auto& table = fans->tableView();
    EXPECT_DOUBLE_EQ(table->contentSize().height, kEntries * 65.0);
    // The fractions apply to the range the table can scroll, which is the content less one screen,
    // so 1.0 stops exactly at the last row.
    for (double fraction : {0.25, 0.5, 1.0}) {
        table->setContentOffset(
            CGPointMake(0, (table->contentSize().height - table->bounds().size.height) * fraction));
        table->layoutIfNeeded();
    }
    auto last = row<ZUVFansCell>(fans, kEntries - 1);
    ASSERT_TRUE(last) << "the last row is in view";
    EXPECT_EQ(buttonTitle(last), "关注");
    // A height of 603 with rows of 65 shows a little over nine rows, which touches at most 11, so
    // 12 leaves some room.
    EXPECT_LE(table->visibleCells().size(), 12u);
    // The first screen and three jumps are four positions of about ten rows each. Without reuse
    // that would take some forty cells, more than the 30 allowed.
    EXPECT_LE(table->cellsMadeByFactories(), 30u) << "rows are reused, not made per entry";
}

}  // namespace
