// The past draws page against a server on 127.0.0.1 (its request, paging by
// rows held, the footer rules, "暂无数据", the failure toast, a row opening
// its winner's page) and the formula page (the lucky number, the awaited
// draw with its coloured range, and the results link from the settings).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LotteryPageTest.h"
#include "App/ViedoRegistration.h"
#include "App/Web/ZUVWebViewController.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "NSAttributedString.h"
#include "RefreshFooter.h"
#include "ScriptedWeb.h"
#include "TextAttributes.h"
#include "ToastHUD.h"
#include "UI/SnatchTreasure/ZUVCountFormulaController.h"
#include "UI/SnatchTreasure/ZUVPastPublishCell.h"
#include "UI/SnatchTreasure/ZUVPastPublishController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"
#include "UIColor.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScrollView+Refresh.h"
#include "UIViewController.h"

namespace past_draws_tests {

// Covers two pages that are pushed ready configured: the list of past draws and the formula page.
// The list tests swap the stubbed history reply between pulls and watch three things together: the
// query sent, the rows held and the state of the refresh footer. The formula tests check strings
// and the colour at single character positions, and feed the results link through a setting that
// is read when the link is needed. Each open helper sets the page's inputs before pushing it.
constexpr const char* kHistoryPath = "/qvapi/GetDuobaoHistoryList";

// Builds a history page of count rows numbered from first. Row n gets issue 9000 + n, uid 40000 +
// n and lucky number 10000000 + n, so any value on screen can be traced to its row. A count of 0
// gives a valid reply with an empty list.
std::string page(int first, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        list.push_back({{"issue", 9000 + n}, {"goodsid", 31}, {"winState", 2}, {"uid", 40000 + n},
                        {"nick", "赢家" + std::to_string(n)}, {"head", "http://127.0.0.1/h" + std::to_string(n) + ".png"},
                        {"joinCnt", 3}, {"luckyNumber", 10000000 + n}, {"endTime", 1483228800}});
    }
    return Json{{"errcode", 0}, {"data", {{"list", list}}}}.dump();
}

// Holds whichever of the two pages a test opens and releases both before the navigation
// controller.
class PastDrawsTest : public LotteryPageTest {
protected:
    void releasePages() override {
        past = nullptr;
        formula = nullptr;
        LotteryPageTest::releasePages();
    }
    // The model carries only the goods id, which is all the history request needs from it.
    void openPast() {
        auto model = ZUVTreasureModel::create();
        model->goodsid = 31;
        past = ZUVPastPublishController::create();
        past->setTreasureInfo(model);
        navigation->pushViewController(past, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // The number and the draw are set before the push, so they are there when the view loads.
    // Calling it again replaces the page held before.
    void openFormula(int64_t lucky, const std::string& draw) {
        formula = ZUVCountFormulaController::create();
        formula->setLuckyNum(lucky);
        formula->setOpenNumSSC(draw);
        navigation->pushViewController(formula, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // The parsed queries of the history requests in the order the server recorded them, so back()
    // is the latest pull.
    std::vector<QueryPairs> historyQueries() const {
        std::vector<QueryPairs> queries;
        for (const auto& request : server.requests())
            if (request.path == kHistoryPath) queries.push_back(queryPairs(request.query));
        return queries;
    }
    // Null when the table has no footer, which is how a list without load-more is recognised.
    std::shared_ptr<RefreshFooter> footer() const { return UIScrollView_Refresh::footer(*past->tableView()); }
    // Calls the footer's handler directly instead of scrolling to it, then waits for the reply.
    void nextPage() {
        past->refreshFooter();
        runUntilIdle();
    }
    // Tells whether the character at index has the given colour; one with no colour attribute
    // counts as a mismatch. In "幸运号码：12345" the label takes indexes 0 to 4, so 5 is the first
    // character of the value.
    static bool colourAt(const NSAttributedStringPtr& text, std::size_t index, uint32_t rgb) {
        auto colour = text->attributeAtIndex(NSForegroundColorAttributeName, index).objectAs<UIColor>();
        return colour && colour->isEqual(*UIColor_Extend::colorWithRGBHex(rgb));
    }

    std::shared_ptr<ZUVPastPublishController> past;
    std::shared_ptr<ZUVCountFormulaController> formula;
};

// Runs one list through a full page, a short page, a failure and an empty page: 20 rows, then 25,
// and 25 to the end.
TEST_F(PastDrawsTest, PagesByRowsHeldAndOnlyAnEmptyPageEndsTheList) {
    server.replyJson("GET", kHistoryPath, page(0, 20));
    openPast();
    EXPECT_EQ(past->navigationItem()->title(), "往期揭晓");
    ASSERT_EQ(past->pastPublishData.size(), 20u);
    EXPECT_TRUE(past->loadNothingView()->isHidden());
    ASSERT_TRUE(footer());
    auto queries = historyQueries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queryValue(queries[0], "goodsid"), "31");
    // With no rows held the first request asks for "1"; later ones send the number of rows.
    EXPECT_EQ(queryValue(queries[0], "page"), "1");
    EXPECT_EQ(queryValue(queries[0], "limit"), "20");
    EXPECT_EQ(queryValue(queries[0], "token"), "tok-501");

    // Continues the numbering at 20, so these five rows are new to the list.
    server.replyJson("GET", kHistoryPath, page(20, 5));
    nextPage();
    EXPECT_EQ(queryValue(historyQueries().back(), "page"), "20") << "the rows held, not a page number";
    EXPECT_EQ(past->pastPublishData.size(), 25u);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData) << "a short page leaves the footer ready";

    server.replyJson("GET", kHistoryPath, R"({"errcode":-1,"msg":"x"})");
    nextPage();
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "获取数据失败");
    // The rows survive the failure, and the next pull asks from the same place, "25".
    EXPECT_EQ(past->pastPublishData.size(), 25u);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData) << "a failure keeps load-more";

    server.replyJson("GET", kHistoryPath, page(0, 0));
    nextPage();
    EXPECT_EQ(queryValue(historyQueries().back(), "page"), "25");
    // Only now is the end reached: a reply that succeeds but has no rows.
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);

    // A row: the winner's issue, copies, lucky number and badge; a tap opens the winner's page.
    auto cell = std::dynamic_pointer_cast<ZUVPastPublishCell>(
        past->cellForRowAtIndexPath(past->tableView(), NSIndexPath::indexPathForRow(3, 0)));
    ASSERT_TRUE(cell);
    // Row 3 is n = 3, hence issue 9003, lucky number 10000003 and, further down, uid 40003.
    EXPECT_EQ(cell->issueLabel()->text(), "第9003期");
    EXPECT_EQ(cell->joinCountLabel()->attributedText()->string(), "3份");
    EXPECT_EQ(cell->luckNumLabel()->attributedText()->string(), "幸运号码：10000003");
    // Index 5 is the first digit, in red; index 4 is the colon, still in the label's quiet colour.
    EXPECT_TRUE(colourAt(cell->luckNumLabel()->attributedText(), 5, ZUVPastPublishCell::kRedColour));
    EXPECT_TRUE(colourAt(cell->luckNumLabel()->attributedText(), 4, ZUVPastPublishCell::kQuietColour));
    past->didSelectRowAtIndexPath(past->tableView(), NSIndexPath::indexPathForRow(3, 0));
    runUntilIdle();
    auto user = std::dynamic_pointer_cast<ZUVSnatchTreaureUserController>(navigation->topViewController());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->snatchUserInfo()->nick, "赢家3");
    EXPECT_EQ(user->snatchUserInfo()->uid, 40003);
    EXPECT_EQ(user->snatchUserInfo()->head, "http://127.0.0.1/h3.png");
}

TEST_F(PastDrawsTest, AShortFirstPageIsNotShownTwiceByTheNextPull) {
    // One row held asks for "page" 1 again, which the server answers with
    // the first page: the row must not be doubled.
    server.replyJson("GET", kHistoryPath, page(0, 1));
    openPast();
    ASSERT_EQ(past->pastPublishData.size(), 1u);
    // The same first row again with one new row behind it. Simply appending would give three rows;
    // the list must hold two, 9000 and 9001.
    server.replyJson("GET", kHistoryPath, page(0, 2));
    nextPage();
    EXPECT_EQ(queryValue(historyQueries().back(), "page"), "1");
    ASSERT_EQ(past->pastPublishData.size(), 2u);
    EXPECT_EQ(past->pastPublishData[0]->issue, 9000);
    EXPECT_EQ(past->pastPublishData[1]->issue, 9001);
}

// An empty first page differs from an empty later one: the placeholder shows and there is no
// footer at all, not one in its no-more-data state.
TEST_F(PastDrawsTest, AGoodsNeverDrawnShowsNoDataAndNoFooter) {
    // A successful reply with no rows, not a failure.
    server.replyJson("GET", kHistoryPath, page(0, 0));
    openPast();
    EXPECT_TRUE(past->pastPublishData.empty());
    EXPECT_FALSE(past->loadNothingView()->isHidden());
    EXPECT_EQ(past->loadNothingView()->labelDesc->text(), "暂无数据");
    EXPECT_FALSE(footer());

    // A reply whose data is no list: no toast, nothing shown.
    ToastHUD::sharedHUD()->statusLabel()->setText("");
    // The code reports success but the data is a string. The label was blanked beforehand, so any
    // toast text found afterwards would come from this reload.
    server.replyJson("GET", kHistoryPath, R"({"errcode":0,"data":"nope"})");
    past->refreshHeader();
    runUntilIdle();
    EXPECT_TRUE(past->pastPublishData.empty());
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "");
}

// A lucky number of 0 stands for a draw still to come, so the value is replaced by the waiting
// text. Any other number is shown as it is.
TEST_F(PastDrawsTest, TheFormulaShowsTheNumberOrThatItIsAwaited) {
    // Set before the page opens, because the link button is shown only for a usable address.
    setSetting("lotteryResultsUrl", "https://results.test/ssc");
    openFormula(0, "20170101-001");
    EXPECT_EQ(formula->navigationItem()->title(), "计算公式");
    EXPECT_EQ(formula->luckyLabel()->attributedText()->string(), "幸运号码：等待揭晓");
    EXPECT_TRUE(colourAt(formula->luckyLabel()->attributedText(), 5, ZUVCountFormulaController::kRedColour));
    EXPECT_TRUE(colourAt(formula->luckyLabel()->attributedText(), 4, ZUVCountFormulaController::kTextColour));
    auto waiting = formula->waitingLabel()->attributedText();
    EXPECT_EQ(waiting->string(), "=等待开奖（第20170101-001）");
    EXPECT_TRUE(colourAt(waiting, 0, ZUVCountFormulaController::kTextColour));
    // Index 0 is the equals sign, 1 to 4 are the four characters of "等待开奖", and 5 is the opening
    // bracket, so the checks at 0 and 5 pin both ends of the red range.
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_TRUE(colourAt(waiting, i, ZUVCountFormulaController::kRedColour)) << i;
    EXPECT_TRUE(colourAt(waiting, 5, ZUVCountFormulaController::kTextColour));

    // The link opens the results page of the setting on a pushed web page
    // (a scripted one: a unit test reaches no outside site).
    ScriptedWeb::install();
    // Checked before the tap, since an action sent to a hidden button would prove nothing about
    // the link.
    ASSERT_FALSE(formula->checkButton()->isHidden());
    formula->checkButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    auto web = std::dynamic_pointer_cast<ZUVWebViewController>(navigation->topViewController());
    ASSERT_TRUE(web);
    ASSERT_TRUE(web->url());
    EXPECT_EQ(web->url()->absoluteString(), "https://results.test/ssc");
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    navigation->popViewControllerAnimated(false);
    openFormula(12345, "20170101-002");
    EXPECT_EQ(formula->luckyLabel()->attributedText()->string(), "幸运号码：12345");
    // Index 9 is the last digit of 12345 (five label characters, then offset 4), so the red runs
    // to the end of the number.
    EXPECT_TRUE(colourAt(formula->luckyLabel()->attributedText(), 9, ZUVCountFormulaController::kRedColour));
}

// Plain http passes only for the loopback host; another scheme, or no address at all, gives no
// value.
TEST_F(PastDrawsTest, TheResultsLinkTakesOnlyHttpsOrLoopback) {
    struct Case {
        const char* url;
        bool usable;
    };
    for (const Case& c : {Case{"https://results.test/x", true}, Case{"http://127.0.0.1:8642/app/lottery/results.html", true},
                          Case{"http://results.test/x", false}, Case{"ftp://results.test/x", false},
                          Case{"javascript:alert(1)", false}, Case{"", false}}) {
        // The setting changes between calls, so resultsUrl() has to read it afresh each time.
        setSetting("lotteryResultsUrl", c.url);
        EXPECT_EQ(ZUVCountFormulaController::resultsUrl().has_value(), c.usable) << c.url;
    }
    // The same rule seen on the page: a refused address hides the button instead of leaving one
    // that opens nothing.
    setSetting("lotteryResultsUrl", "http://results.test/x");
    openFormula(0, "1");
    EXPECT_TRUE(formula->checkButton()->isHidden());
}

}  // namespace past_draws_tests
