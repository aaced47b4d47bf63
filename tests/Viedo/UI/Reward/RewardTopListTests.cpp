// The reward ranking of a video against a server on 127.0.0.1: the podium
// from four rewarders, the rows and their ranks, paging by "from"/"cnt"
// with the footer's end, an empty first page, failures that only end the
// loading, and the taps on rewarders (own, banned, others).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../SnatchTreasure/LotteryPageTest.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ToastHUD.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UIScrollView+Refresh.h"
#include "UI/Reward/ZUVRewardTopListController.h"
#include "UI/Reward/ZUVTopListCell.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"

namespace reward_top_list_tests {

// Drives the ranking page inside a navigation controller against canned replies, and reads back
// the requests it sent, its podium, rows, header and footer. A test sets the reply first, then
// calls open(), whose push starts the first load; later loads go through refreshHeader() or
// loadMore() in the same order. The replies come from one generator in which nick, price and uid
// all follow from an entry's index, so an expected row can be worked out from its position. Once
// at least four rewarders are held, three stand on the podium, so row r shows entry r + 3 with
// rank r + 4.
constexpr const char* kPath = "/qvapi/GetVideoRewards";
constexpr int64_t kVid = 3001;
constexpr int64_t kFirstRewarder = 30001;

class RewardTopListTest : public LotteryPageTest {
protected:
    // Rewarders `first`.. `first + count - 1` (uids from 30001), those at
    // `banned` (indexes into the whole ranking) with "state" 1.
    static std::string reply(int first, int count, const std::vector<int>& banned = {}) {
        // Entry i is named with i + 1 and priced 1000 - i, so index 3 reads "打赏者4" and 997, and
        // the list is already in falling order of price.
        Json list = Json::array();
        for (int i = first; i < first + count; ++i)
            list.push_back({{"uid", kFirstRewarder + i},
                            {"head", ""},
                            {"nick", "打赏者" + std::to_string(i + 1)},
                            {"price", 1000 - i},
                            {"type", 1},
                            {"state", std::count(banned.begin(), banned.end(), i) ? 1 : 0}});
        // The total is just the entries served so far: reply(20, 20) says 40. It never hints at
        // further entries, so a footer that stays open after a full page cannot owe that to the
        // total.
        return Json{{"errcode", 0}, {"data", {{"vid", kVid}, {"rewardList", list}, {"total", first + count}}}}.dump();
    }
    // Lets go of the test's own reference before the base class releases the rest.
    void releasePages() override {
        page = nullptr;
        LotteryPageTest::releasePages();
    }
    // The video is set before the push because the first request carries its vid. Running until
    // idle lets the reply arrive, and the layout pass then gives the views real frames to measure.
    void open() {
        auto video = ZUVViedoInfo::create();
        video->vid = kVid;
        page = ZUVRewardTopListController::create();
        page->setVideoInfo(video);
        navigation->pushViewController(page, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // Returns the queries sent to the ranking path in the order the server recorded them, so
    // back() is the latest load.
    std::vector<QueryPairs> queries() const {
        std::vector<QueryPairs> found;
        for (const auto& request : server.requests())
            if (request.path == kPath) found.push_back(queryPairs(request.query));
        return found;
    }
    std::shared_ptr<RefreshFooter> footer() const { return UIScrollView_Refresh::footer(*page->tableView()); }
    std::shared_ptr<RefreshHeader> header() const { return UIScrollView_Refresh::header(*page->tableView()); }
    int64_t rows() const { return page->numberOfRowsInSection(page->tableView(), 0); }
    // Asks the page for the cell directly instead of the table, so a row far off screen, such as
    // 55, can be read without scrolling. The result is null if the row is of another class.
    std::shared_ptr<ZUVTopListCell> cell(int64_t row) const {
        return std::dynamic_pointer_cast<ZUVTopListCell>(
            page->cellForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(row, 0)));
    }
    // The body has to be in place before the refresh sends its request, or the previous reply
    // would be served again.
    void loadMore(const std::string& body) {
        server.replyJson("GET", kPath, body);
        page->refreshFooter();
        runUntilIdle();
    }
    // Null while another page is on top, so it also tells whether a tap opened the snatch page.
    std::shared_ptr<ZUVSnatchTreaureUserController> snatchPage() const {
        return std::dynamic_pointer_cast<ZUVSnatchTreaureUserController>(navigation->topViewController());
    }

    std::shared_ptr<ZUVRewardTopListController> page;
};

TEST_F(RewardTopListTest, FourRewardersStandThreeOnThePodiumAndOneRowRankedFour) {
    server.replyJson("GET", kPath, reply(0, 4));
    open();
    // at(0) throws when no request was sent, which fails the test instead of reading past the end.
    auto first = queries().at(0);
    EXPECT_EQ(queryValue(first, "vid"), std::to_string(kVid));
    EXPECT_EQ(queryValue(first, "from"), "0");
    EXPECT_EQ(queryValue(first, "cnt"), "20");
    EXPECT_FALSE(hasKey(first, "token")) << "the ranking is the same for everyone";
    auto title = std::dynamic_pointer_cast<UILabel>(page->bar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "打赏排行榜");

    auto podium = page->topListHeaderView();
    ASSERT_EQ(page->tableView()->tableHeaderView(), podium);
    EXPECT_DOUBLE_EQ(podium->frame().size.height, 185);
    EXPECT_EQ(podium->topOneView()->nickLabel()->text(), "打赏者1");
    EXPECT_EQ(podium->topTwoView()->nickLabel()->text(), "打赏者2");
    EXPECT_EQ(podium->topThreeView()->nickLabel()->text(), "打赏者3");
    EXPECT_EQ(podium->topOneView()->biAmountLabel()->text(), "1000Pivra币");
    EXPECT_EQ(podium->topOneView()->grade(), 1);
    EXPECT_EQ(podium->topThreeView()->gradeImageView()->image(), UIImage::imageNamed("reward_bronze"));
    // Silver at the left, gold in the middle, bronze at the right.
    podium->layoutIfNeeded();
    EXPECT_LT(podium->topTwoView()->frame().origin.x, podium->topOneView()->frame().origin.x);
    EXPECT_LT(podium->topOneView()->frame().origin.x, podium->topThreeView()->frame().origin.x);
    // The avatar: the ring's width less 16, a circle.
    auto place = podium->topOneView();
    place->layoutIfNeeded();
    const double ring = place->backgroungImageView()->frame().size.width;
    EXPECT_DOUBLE_EQ(place->headIconView()->frame().size.width, ring - 16);
    EXPECT_DOUBLE_EQ(place->headIconView()->layer()->cornerRadius(), (ring - 16) / 2);

    // Four held less the three on the podium leaves one row, which starts at rank 4.
    ASSERT_EQ(rows(), 1);
    auto row = cell(0);
    EXPECT_EQ(row->gradeLabel()->text(), "4");
    EXPECT_EQ(row->nickLabel()->text(), "打赏者4");
    // The row shows the bare amount, 1000 - 3, while the podium adds the currency's name.
    EXPECT_EQ(row->biAmountLabel()->text(), "997");
    EXPECT_DOUBLE_EQ(page->heightForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 0)), 65);
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData) << "four of twenty: the ranking has ended";

    // Below four, the podium goes and every rewarder is a row ranked from 1.
    server.replyJson("GET", kPath, reply(0, 3));
    page->refreshHeader();
    runUntilIdle();
    EXPECT_FALSE(page->tableView()->tableHeaderView());
    EXPECT_FALSE(podium->superview());
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(0)->gradeLabel()->text(), "1");
    EXPECT_EQ(cell(2)->nickLabel()->text(), "打赏者3");
}

TEST_F(RewardTopListTest, LoadMoreSendsTheEntriesHeldAndAShortPageEndsTheList) {
    server.replyJson("GET", kPath, reply(0, 20));
    open();
    ASSERT_EQ(page->rewardTopLists().size(), 20u);
    ASSERT_TRUE(footer());
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData) << "a full first page may have more";

    loadMore(reply(20, 20));
    EXPECT_EQ(queryValue(queries().back(), "from"), "20") << "the podium's three count too";
    EXPECT_EQ(queryValue(queries().back(), "cnt"), "20");
    // 40 entries held less 3 on the podium.
    EXPECT_EQ(rows(), 37);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);

    loadMore(reply(40, 19));
    EXPECT_EQ(queryValue(queries().back(), "from"), "40");
    EXPECT_EQ(page->rewardTopLists().size(), 59u);
    // 19 entries is one short of the 20 asked for, and that alone ends the list.
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);
    // Row 55 is the entry at index 58, the last of the 59 held, so its rank is 59.
    EXPECT_EQ(cell(55)->gradeLabel()->text(), "59");

    // A pull starts again from 0 and a full page clears the end.
    server.replyJson("GET", kPath, reply(0, 20));
    page->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(queryValue(queries().back(), "from"), "0");
    EXPECT_EQ(page->rewardTopLists().size(), 20u);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);
    loadMore(reply(20, 0));
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData) << "an empty later page ends the list";
}

TEST_F(RewardTopListTest, RankFontsShrinkAtTenAndAtAHundred) {
    struct Case {
        int64_t rank;
        double size;
    };
    // Takes both sides of each step: 9 and 10, then 99 and 100.
    for (const Case& c : {Case{1, 17}, Case{9, 17}, Case{10, 16}, Case{99, 16}, Case{100, 15}, Case{1000, 15}}) {
        // The cell is made without a table, as its number and font depend on nothing else.
        auto row = ZUVBaseCell::cellFromTableView<ZUVTopListCell>(nullptr);
        row->setNumber(c.rank);
        EXPECT_EQ(row->gradeLabel()->text(), std::to_string(c.rank));
        EXPECT_TRUE(row->gradeLabel()->font()->isEqual(*UIFont::boldSystemFontOfSize(c.size))) << c.rank;
    }
}

TEST_F(RewardTopListTest, FailuresOnlyEndTheLoadingAndAnEmptyFirstPageRemovesThePull) {
    server.replyJson("GET", kPath, R"({"errcode":-1})");
    open();
    ASSERT_TRUE(header());
    EXPECT_FALSE(header()->isRefreshing()) << "a refused first page ends the pull";
    // The refused load is silent: no toast appears and no rows are made.
    EXPECT_FALSE(ToastHUD::isVisible());
    EXPECT_EQ(rows(), 0);

    // Data that is no list changes nothing either; the pull can be tried again.
    server.replyJson("GET", kPath, reply(0, 20));
    page->refreshHeader();
    runUntilIdle();
    ASSERT_EQ(page->rewardTopLists().size(), 20u);
    // A list that is an object, data that is a number, and an error code: each must leave the 20
    // entries held and the footer idle but not ended.
    for (const char* body : {R"({"errcode":0,"data":{"rewardList":{"a":1}}})", R"({"errcode":0,"data":7})",
                             R"({"errcode":-5})"}) {
        SCOPED_TRACE(body);
        loadMore(body);
        EXPECT_EQ(page->rewardTopLists().size(), 20u);
        EXPECT_FALSE(footer()->isRefreshing());
        EXPECT_NE(footer()->state(), RefreshStateNoMoreData) << "the load-more can be tried again";
        EXPECT_FALSE(ToastHUD::isVisible());
    }

    // Entries without a uid or with "price" as text still show; an empty
    // first page keeps what was held and removes the pull for good.
    server.replyJson("GET", kPath,
                     R"({"errcode":0,"data":{"vid":3001,"total":"x","rewardList":[{"nick":"无名"},7,{"price":"12","uid":-3}]}})");
    page->refreshHeader();
    runUntilIdle();
    // The bare 7 is dropped, and two rewarders are too few for a podium, so both are rows. A
    // missing price reads as 0.
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0)->nickLabel()->text(), "无名");
    EXPECT_EQ(cell(0)->biAmountLabel()->text(), "0");
    server.replyJson("GET", kPath, reply(0, 0));
    page->refreshHeader();
    runUntilIdle();
    // Still the two rows of the load before, as the empty page does not clear them.
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(header()) << "an empty first page cannot be pulled again";
    EXPECT_TRUE(footer()) << "the footer of an earlier page stays";
}

TEST_F(RewardTopListTest, TapsOpenTheRewardersSnatchPageExceptOneselfAndTheBanned) {
    auto me = ZUVPersonInfo::create();
    // The viewer is index 4. With three on the podium, rows 0, 1 and 2 are indexes 3, 4 and 5:
    // another rewarder, the viewer (marked banned too), and a banned stranger.
    me->uid = kFirstRewarder + 4;
    ZUVPersonInfo::setMyself(me);
    server.replyJson("GET", kPath, reply(0, 6, {4, 5}));
    open();
    ASSERT_EQ(rows(), 3);

    // One's own row opens nothing, even when it is marked banned.
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(1, 0));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_FALSE(ToastHUD::isVisible());

    // A banned rewarder only says so.
    cell(2)->clickCellPersonHead(nullptr);
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_TRUE(ToastHUD::isVisible());
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "该用户已经被封禁！");
    advance(3);

    // A podium avatar opens that person's snatch page with name, picture and uid.
    page->topListHeaderView()->topTwoView()->clickCellPersonHead(nullptr);
    advance(1);
    auto opened = snatchPage();
    ASSERT_TRUE(opened);
    // Second place on the podium is index 1, so its uid is the first rewarder's plus 1.
    EXPECT_EQ(opened->snatchUserInfo()->uid, kFirstRewarder + 1);
    EXPECT_EQ(opened->snatchUserInfo()->nick, "打赏者2");
    // Back to the ranking, or snatchPage() would still find this page after the next tap.
    navigation->popViewControllerAnimated(false);
    advance(1);

    // So does a row, by its avatar or by itself.
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 0));
    advance(1);
    ASSERT_TRUE(snatchPage());
    EXPECT_EQ(snatchPage()->snatchUserInfo()->uid, kFirstRewarder + 3);
}

TEST_F(RewardTopListTest, AReplyAfterThePageWasPoppedIsDropped) {
    // The reply is due two seconds on, so open() returns with the request still pending.
    answerByStubs(kPath, [](const URLRequest&) { return jsonAfter(2, reply(0, 5)); });
    open();
    std::weak_ptr<ZUVRewardTopListController> gone = page;
    navigation->popViewControllerAnimated(false);
    // Drops the last reference the test holds; after the pop, only something like the pending
    // request could keep the page alive.
    page = nullptr;
    advance(1);
    EXPECT_TRUE(gone.expired()) << "the request holds the page weakly";
    // Runs past the two seconds, so the reply arrives when its page is gone and must do no harm.
    advance(3);
}

}  // namespace reward_top_list_tests
