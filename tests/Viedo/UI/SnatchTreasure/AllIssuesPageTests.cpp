// The lottery's "全部" page against a server on 127.0.0.1: the progress
// text, bar and button of each row, the rows kept through failed, empty
// and malformed replies, the join and sign-in roads of "去打赏" with their
// analytics, a row opening its detail page, and one more load after notices
// that come during a load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LotteryPageTest.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "NSNotificationCenter.h"
#include "UIScrollView+Refresh.h"
#include "UI/SnatchTreasure/ZUVAllSnatchTresaureController.h"
#include "UI/SnatchTreasure/ZUVAllSnatchTreasureCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"

namespace all_issues_page_tests {

using Page = ZUVAllSnatchTresaureController;

constexpr const char* kListPath = "/qvapi/GetAllDuobaoList";

// Builds one row of the list. The goods id follows from the issue number, so issue 2 has goods 30
// + 2 % 10 = 32, and a test can tell the two ids apart. No progress is given, which leaves the
// page to compute it from the two counts.
Json issue(int64_t number, int64_t total, int64_t remain) {
    return {{"issue", number}, {"goodsid", 30 + number % 10}, {"title", "耳机 第" + std::to_string(number) + "期"},
            {"img", ""},       {"totalCnt", total},            {"remainCnt", remain}};
}

// Wraps rows in the envelope of a successful reply: errcode 0 and the rows under data.list.
std::string reply(const Json& list) { return Json{{"errcode", 0}, {"data", {{"list", list}}}}.dump(); }

class AllIssuesPageTest : public LotteryPageTest {
protected:
    void SetUp() override {
        LotteryPageTest::SetUp();
        useAppWindow();
    }
    // The fixture's own reference to the page goes first, before the base class releases its
    // pages.
    void releasePages() override {
        page = nullptr;
        LotteryPageTest::releasePages();
    }
    // Tests read the rows straight after this call, so the stubbed reply must be set before it.
    void open() {
        page = Page::create();
        embed(page, CGRectMake(0, 0, 345, 432));
    }
    // The row as the list makes it (rows below the page included).
    std::shared_ptr<ZUVAllSnatchTreasureCell> cellAt(int64_t row) {
        // The table returns null for a row that is not on screen. At 110 a row, the 432-high page
        // shows only about four, so the fifth is built by asking the page itself, as the table
        // would.
        const NSIndexPath path = NSIndexPath::indexPathForRow(row, 0);
        auto shown = page->tableView()->cellForRowAtIndexPath(path);
        return std::dynamic_pointer_cast<ZUVAllSnatchTreasureCell>(
            shown ? shown : page->cellForRowAtIndexPath(page->tableView(), path));
    }
    std::vector<int64_t> shownIssues() const {
        std::vector<int64_t> issues;
        for (const auto& model : page->allTreasureArray()) issues.push_back(model->issue);
        return issues;
    }
    std::size_t listRequests() const { return requestsTo(kListPath); }

    std::shared_ptr<Page> page;
};

TEST_F(AllIssuesPageTest, EachRowShowsHowFarItsIssueIsSold) {
    // The rows cover the edges of sold / total: 1 of 300 is a third of a percent, 199 of 200 is
    // 99.5, then sold out, nothing sold, and a total of zero that cannot be divided by.
    Json list = Json::array({issue(1, 300, 299), issue(2, 200, 1), issue(3, 200, 0), issue(4, 100, 100), issue(5, 0, 0)});
    list[4]["progress"] = 37.9;  // no copies needed: the reply's own progress stands
    server.replyJson("GET", kListPath, reply(list));
    open();
    const auto query = queryPairs(server.requests().back().query);
    EXPECT_EQ(queryValue(query, "token"), "tok-501");
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(UIScrollView_Refresh::header(*page->tableView())->isRefreshing());

    struct Row {
        const char* text;
        double fill;
        bool button;
    };
    // The text drops the fraction (99.5 reads 99%, 37.9 reads 37%) while the bar keeps it. A start
    // below one percent is raised to 1 in both, but nothing sold stays 0. The button goes by the
    // copies left, so it is hidden in rows three and five, where none remain.
    const Row rows[] = {{"开奖进度1%", 1, true},   {"开奖进度99%", 99.5, true}, {"开奖进度100%", 100, false},
                        {"开奖进度0%", 0, true},   {"开奖进度37%", 37.9, false}};
    for (int64_t row = 0; row < 5; ++row) {
        auto cell = cellAt(row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->progressTitleLabel()->text(), rows[row].text) << row;
        EXPECT_DOUBLE_EQ(cell->openProgressView()->shownProgress(), rows[row].fill) << row;
        EXPECT_EQ(cell->goRewardButton()->isHidden(), !rows[row].button) << row;
        EXPECT_EQ(cell->treasureTitleLabel()->text(), "耳机 第" + std::to_string(row + 1) + "期");
        EXPECT_FALSE(cell->sepLineShow()) << "the list hides the rows' lines";
    }
    // The model keeps the exact share, 0.33 percent, although the row shows 1: the raise to 1 is
    // for display only.
    EXPECT_NEAR(page->allTreasureArray()[0]->progress, 100.0 / 300, 1e-9) << "the row stores what it computed";
    EXPECT_DOUBLE_EQ(page->allTreasureArray()[1]->progress, 99.5);
    EXPECT_DOUBLE_EQ(page->heightForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 0)), 110);
}

TEST_F(AllIssuesPageTest, RepliesThatBringNoRowsKeepTheRowsShown) {
    // Two rows to begin with, so that a reply which wrongly cleared the list would be seen.
    server.replyJson("GET", kListPath, reply(Json::array({issue(7, 100, 50), issue(8, 100, 20)})));
    open();
    ASSERT_EQ(shownIssues(), (std::vector<int64_t>{7, 8}));

    struct Case {
        std::string body;
        std::string toast;
    };
    // The first four report success but hold no usable row: an empty list, text in place of the
    // list, text in place of data, and entries that are not objects. They pass silently. An error
    // code and a body that is not JSON show the toast as well.
    const Case cases[] = {
        {reply(Json::array()), ""},
        {Json{{"errcode", 0}, {"data", {{"list", "7,8"}}}}.dump(), ""},
        {Json{{"errcode", 0}, {"data", "list"}}.dump(), ""},
        {Json{{"errcode", 0}, {"data", {{"list", Json::array({1, "x", nullptr})}}}}.dump(), ""},
        {Json{{"errcode", -3}, {"errmsg", "busy"}}.dump(), "获取宝物列表失败"},
        {"<html>not json</html>", "获取宝物列表失败"},
    };
    for (const Case& each : cases) {
        // Clears the toast of the round before, so that toast() speaks for this reply alone.
        ToastHUD::dismiss();
        server.replyJson("GET", kListPath, each.body);
        UIScrollView_ZUVRefresh::beginHeaderRefresh(*page->tableView());
        runUntilIdle();
        EXPECT_EQ(shownIssues(), (std::vector<int64_t>{7, 8})) << each.body;
        EXPECT_EQ(toast(), each.toast) << each.body;
        // The header must stop spinning after failures too, or the next pull could not start a
        // load.
        EXPECT_FALSE(UIScrollView_Refresh::header(*page->tableView())->isRefreshing()) << each.body;
    }
    // The counterpart to the loop: without it a page that ignored every later reply would pass.
    server.replyJson("GET", kListPath, reply(Json::array({issue(9, 10, 5)})));
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*page->tableView());
    runUntilIdle();
    EXPECT_EQ(shownIssues(), (std::vector<int64_t>{9})) << "a list with rows replaces them";
}

TEST_F(AllIssuesPageTest, GoRewardJoinsOrAsksForSignInAndIsRecordedEitherWay) {
    server.replyJson("GET", kListPath, reply(Json::array({issue(1, 100, 50), issue(2, 100, 40)})));
    open();

    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    cellAt(0)->goRewardButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_TRUE(navigation->presentedViewController()) << "the sign-in page";
    // Still one controller on the stack: the signed-out tap presents the sign-in page and pushes
    // nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // The sign-in page has to be gone before the second tap, which expects its page on the
    // navigation stack.
    navigation->dismissViewControllerAnimated(false);
    runUntilIdle();

    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    cellAt(1)->goRewardButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    auto join = std::dynamic_pointer_cast<ZUVSelectRewardObjectController>(navigation->topViewController());
    ASSERT_TRUE(join);
    EXPECT_EQ(join->goodsId, 32);
    // One record per tap, the signed-out one included. The position goes by row, 501 for the first
    // and 502 for the second, and the last value is the goods id, 31 and 32.
    EXPECT_EQ(eventRecords("e3001", "s0025"),
              (std::vector<std::string>{"<missing> A45:501:102 A45:501:102 31", "<missing> A45:502:102 A45:502:102 32"}))
        << "no route of its own: the position alone";
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    // Calls the page's selection method directly, as the table would on a tap, so this checks the
    // row's own road and not the button's.
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(1, 0));
    runUntilIdle();
    auto detail = std::dynamic_pointer_cast<ZUVSnatchTreasureDetailController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->treasureModel()->issue, 2);
}

TEST_F(AllIssuesPageTest, JoinNoticesDuringALoadBringOneMoreLoad) {
    server.replyJson("GET", kListPath, reply(Json::array({issue(1, 100, 50)})));
    open();
    ASSERT_EQ(listRequests(), 1u);
    int answered = 0;
    // From here each reply comes late, which leaves time to post notices during a load, and
    // carries its own issue number: 11 for the first, 12 for the second.
    answerByStubs(kListPath, [&answered](const URLRequest&) {
        ++answered;
        return jsonAfter(1, reply(Json::array({issue(10 + answered, 100, 50)})));
    });
    auto center = NSNotificationCenter::defaultCenter();
    center->postNotificationName(ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification, nullptr);
    runUntilIdle();
    EXPECT_TRUE(page->requestInFlight());
    // Two notices during one load must be remembered as a single pending reload, not as one each.
    center->postNotificationName(ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification, nullptr);
    center->postNotificationName(ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification, nullptr);
    // Long enough for the running load and the follow-up after it; a third load would show up in
    // the count.
    advance(5);
    EXPECT_EQ(answered, 2) << "the load, then one more for the notices";
    EXPECT_FALSE(page->requestInFlight());
    // 10 + 2: the rows are those of the follow-up load, so the notices did not end with stale
    // data.
    EXPECT_EQ(shownIssues(), (std::vector<int64_t>{12}));
}

}  // namespace all_issues_page_tests
