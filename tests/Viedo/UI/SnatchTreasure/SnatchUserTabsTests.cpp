// The records tabs of a person's snatch page against a server on
// 127.0.0.1: the snatch records (running then drawn issues, "暂无夺宝记录",
// the failure toast, the row actions) and the win records (paging by rows
// held, the footer rules, "暂无中奖记录", the row with its coloured numbers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "JsonParsing.h"
#include "NSAttributedString.h"
#include "RefreshFooter.h"
#include "SnatchUserPageTest.h"
#include "TextAttributes.h"
#include "ToastHUD.h"
#include "UIColor.h"
#include "UILabel.h"
#include "UIScrollView+Refresh.h"
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UI/SnatchTreasure/ZUVSnatchRecordController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordCell.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordController.h"

namespace snatch_user_tabs_tests {

// The tabs are child controllers of the page: child 0 holds the snatch records and child 2 the win
// records. Both accessors cast, so a child of another type comes back as null and the first use of
// it fails the test.
class SnatchUserTabsTest : public SnatchUserPageTest {
protected:
    std::shared_ptr<ZUVSnatchRecordController> snatches() const {
        return std::dynamic_pointer_cast<ZUVSnatchRecordController>(child(0));
    }
    std::shared_ptr<ZUVWinPrizeRecordController> wins() const {
        return std::dynamic_pointer_cast<ZUVWinPrizeRecordController>(child(2));
    }
    // Reads the label of the shared HUD, so it tells which text was set there last, not whether
    // the toast is still on screen.
    static std::string toast() { return ToastHUD::sharedHUD()->statusLabel()->text(); }
    // The index counts characters of the string, not UTF-8 bytes: in "本期参与：12" the colon is 4 and
    // the digits are 5 and 6. A character without a foreground colour gives false.
    static bool colourAt(const NSAttributedStringPtr& text, std::size_t index, uint32_t rgb) {
        auto colour = text->attributeAtIndex(NSForegroundColorAttributeName, index).objectAs<UIColor>();
        return colour && colour->isEqual(*UIColor_Extend::colorWithRGBHex(rgb));
    }
    // Collects, in the order received, the position and custom dimensions of each "e3001" event
    // sent to the statistics path; other events are skipped. The dimensions are parsed and dumped
    // again, so whitespace in the sent JSON doesn't matter when the texts are compared.
    std::vector<std::string> statisticsPositions() const {
        std::vector<std::string> positions;
        for (const auto& request : server.requests())
            if (request.path == "/qvapi/Statistics") {
                auto pairs = queryPairs(request.query);
                if (queryValue(pairs, "e") == "e3001")
                    positions.push_back(queryValue(pairs, "pos") + " " +
                                        JsonParsing::parse(queryValue(pairs, "custom_dim")).dump());
            }
        return positions;
    }
};

TEST_F(SnatchUserTabsTest, SnatchRecordsListRunningThenDrawnIssuesAndTheirRowsOpenTheirPages) {
    // Both tabs' replies are registered before open(), because the tests read the loaded rows
    // directly after it.
    server.replyJson("GET", kSnatchPath, snatchReply(2, 3));
    server.replyJson("GET", kWinPath, winReply(0, 0));
    open();
    auto tab = snatches();
    auto table = tab->tableView();
    // Section 0 holds the running issues and section 1 the drawn ones. The count is asserted
    // first, since the row checks below make no sense without both sections.
    ASSERT_EQ(tab->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(tab->numberOfRowsInSection(table, 0), 2);
    EXPECT_EQ(tab->numberOfRowsInSection(table, 1), 3);
    EXPECT_TRUE(tab->loadNothingView()->isHidden());
    EXPECT_EQ(table->backgroundView(), tab->loadNothingView());
    // indexPathForRow takes the row first and the section second, so (1, 0) is the second running
    // issue and (0, 1) the first drawn one.
    auto running = std::dynamic_pointer_cast<ZUVSnatchingCell>(
        tab->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->treasureInfo()->issue, 7001);
    EXPECT_TRUE(running->sepLineShow());
    auto drawn = std::dynamic_pointer_cast<ZUVOpenedSnatchCell>(
        tab->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->hisTreasureInfo()->winState, ZUVTreasureWinStateDrawn);

    // "打赏" on another person's running issue joins that issue's goods.
    auto shown = std::dynamic_pointer_cast<ZUVSnatchingCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    // This cell comes from the table, not from the controller's data source method as above. The
    // table returns only cells it is showing, so the button tapped next belongs to a row really on
    // screen.
    ASSERT_TRUE(shown) << "the row is on screen";
    shown->rewardButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    auto join = std::dynamic_pointer_cast<ZUVSelectRewardObjectController>(navigation->topViewController());
    ASSERT_TRUE(join);
    // The goods id is read back from the issue behind the same row, so a page opened for another
    // row's goods would fail here.
    EXPECT_EQ(join->goodsId, tab->issueAt(NSIndexPath::indexPathForRow(1, 0))->goodsid);
    // Comparing the whole list also proves that the tap sent exactly one such event.
    EXPECT_EQ(statisticsPositions(), (std::vector<std::string>{"A49:103:502 {\"s0025\":31}"}));
    // Going back makes the snatch page the top controller again, which the unknown-action check
    // below relies on.
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    // The grid toggle reloads the row, taller; all numbers open on the app's navigation controller.
    const double collapsed = tab->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1));
    // The expanded state lives on the issue model, so it is set here by hand before the action is
    // sent. The row height is then asked for again and must have grown.
    tab->issueAt(NSIndexPath::indexPathForRow(0, 1))->isCheckJoinNums = true;
    tab->cellAction(ZUVSnatchCellActionCheckNum, NSIndexPath::indexPathForRow(0, 1));
    EXPECT_GT(tab->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1)), collapsed);
    tab->cellAction(99, NSIndexPath::indexPathForRow(0, 1));
    EXPECT_EQ(navigation->topViewController(), page) << "an unknown action does nothing";

    // A row opens its issue's detail page; drawn issues come newest draw first.
    tab->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 1));
    runUntilIdle();
    auto detail = std::dynamic_pointer_cast<ZUVSnatchTreasureDetailController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // Row 2 is the last of the three drawn issues, so with the newest draw first it is the one
    // drawn earliest, 6000.
    EXPECT_EQ(detail->treasureModel()->issue, 6000);
}

// Runs one tab through a chain of replies, where each step starts from the rows the previous one
// left. A new replyJson for the same path takes the place of the earlier reply, and
// refreshHeader() then fetches it.
TEST_F(SnatchUserTabsTest, SnatchRecordsShowTheirEmptyTextAndKeepWhatTheyHadWhenAReplyFails) {
    server.replyJson("GET", kWinPath, winReply(0, 0));
    server.replyJson("GET", kSnatchPath, R"({"errcode":-1})");
    open();
    auto tab = snatches();
    EXPECT_EQ(toast(), "获取宝物列表失败");
    EXPECT_TRUE(tab->loadNothingView()->isHidden()) << "a failed first load leaves the empty view hidden";
    // Before a first good reply the table has no sections at all, so asking for the rows of
    // section 0 would be out of range here.
    EXPECT_EQ(tab->numberOfSectionsInTableView(tab->tableView()), 0);

    server.replyJson("GET", kSnatchPath, snatchReply(0, 0));
    // The refresh only starts the request; runUntilIdle() lets the reply arrive before anything is
    // checked.
    tab->refreshHeader();
    runUntilIdle();
    EXPECT_FALSE(tab->loadNothingView()->isHidden());
    EXPECT_EQ(tab->loadNothingView()->labelDesc->text(), "暂无夺宝记录");

    server.replyJson("GET", kSnatchPath, snatchReply(0, 2));
    tab->refreshHeader();
    runUntilIdle();
    EXPECT_TRUE(tab->loadNothingView()->isHidden());
    // The section numbers stay fixed even when one list is empty: drawn issues are in section 1
    // whether or not anything is running.
    EXPECT_EQ(tab->numberOfRowsInSection(tab->tableView(), 0), 0) << "only drawn issues: section 0 is empty";
    EXPECT_EQ(tab->numberOfRowsInSection(tab->tableView(), 1), 2);

    // Data that is no object keeps the rows; lists that are no lists count as empty.
    server.replyJson("GET", kSnatchPath, R"({"errcode":0,"data":[1,2]})");
    tab->refreshHeader();
    runUntilIdle();
    // The two rows are those of the earlier good reply; an array in place of the data object
    // changes nothing.
    EXPECT_EQ(tab->numberOfRowsInSection(tab->tableView(), 1), 2);
    server.replyJson("GET", kSnatchPath, R"({"errcode":0,"data":{"curList":"x","hisList":7}})");
    tab->refreshHeader();
    runUntilIdle();
    // Here the data is an object, so it does replace the rows: the count drops from 2 to 0 and the
    // empty view returns.
    EXPECT_EQ(tab->numberOfRowsInSection(tab->tableView(), 1), 0);
    EXPECT_FALSE(tab->loadNothingView()->isHidden());
}

// Follows the list from 20 to 40 to 59 rows, with a failed page in between, then refreshes it and
// checks one row in detail. In winReply the first number is where the records start and the second
// is how many there are.
TEST_F(SnatchUserTabsTest, WinRecordsPageByRowsHeldAndAShortPageEndsTheList) {
    server.replyJson("GET", kSnatchPath, snatchReply(0, 0));
    server.replyJson("GET", kWinPath, winReply(0, 20));
    open();
    auto tab = wins();
    ASSERT_EQ(tab->rowCount(), 20);
    EXPECT_TRUE(tab->loadNothingView()->isHidden());
    // Looks the footer up anew at each call, so every check sees the footer the table has at that
    // moment.
    auto footer = [&] { return UIScrollView_Refresh::footer(*tab->tableView()); };
    ASSERT_TRUE(footer());
    // at(0) throws when no request was made, which fails the test cleanly instead of reading past
    // the end.
    auto first = queriesTo(kWinPath).at(0);
    EXPECT_EQ(queryValue(first, "page"), "1");
    EXPECT_EQ(queryValue(first, "limit"), "20");
    EXPECT_EQ(queryValue(first, "uid"), std::to_string(kPerson));

    server.replyJson("GET", kWinPath, winReply(20, 20));
    tab->refreshFooter();
    runUntilIdle();
    // The first request sends 1, the next ones the number of rows already held: 20 here and 40
    // further down.
    EXPECT_EQ(queryValue(queriesTo(kWinPath).back(), "page"), "20") << "the rows held, not a page number";
    EXPECT_EQ(tab->rowCount(), 40);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData) << "a full page leaves the footer ready";

    server.replyJson("GET", kWinPath, R"({"errcode":-3})");
    tab->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(toast(), "获取数据失败");
    // The failed page adds no rows, and the next request asks with 40 again, so a retry fetches
    // the same records.
    EXPECT_EQ(tab->rowCount(), 40);

    server.replyJson("GET", kWinPath, winReply(40, 19));
    tab->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(queryValue(queriesTo(kWinPath).back(), "page"), "40");
    // 40 rows held plus 19 new ones make 59. Since 19 is below the limit of 20, this page is taken
    // as the last.
    EXPECT_EQ(tab->rowCount(), 59);
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData) << "19 rows end the list";

    // A refresh clears the end, and an empty first page keeps the rows shown.
    server.replyJson("GET", kWinPath, winReply(0, 0));
    tab->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(queryValue(queriesTo(kWinPath).back(), "page"), "1");
    EXPECT_EQ(tab->rowCount(), 59);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);

    // The row: "本期参与：12" with only the 12 in red, the lucky number's digits in red.
    auto cell = std::dynamic_pointer_cast<ZUVWinPrizeRecordCell>(
        tab->cellForRowAtIndexPath(tab->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    // Row 0 is still the first record loaded at the start, because the empty refresh left the rows
    // alone.
    EXPECT_EQ(cell->treasureTitleLabel()->text(), "耳机 第5000期");
    auto joined = cell->joinCountLabel()->attributedText();
    EXPECT_EQ(joined->string(), "本期参与：12");
    // Index 4 is the colon, the last quiet character; 5 and 6 are the digits of 12.
    EXPECT_TRUE(colourAt(joined, 4, ZUVWinPrizeRecordCell::kQuietColour));
    EXPECT_TRUE(colourAt(joined, 5, ZUVWinPrizeRecordCell::kRedColour));
    EXPECT_TRUE(colourAt(joined, 6, ZUVWinPrizeRecordCell::kRedColour));
    auto lucky = cell->luckNumLabel()->attributedText();
    EXPECT_EQ(lucky->string(), "幸运号码：10000042");
    EXPECT_TRUE(colourAt(lucky, 4, ZUVWinPrizeRecordCell::kQuietColour));
    // The eight digits of 10000042 take up indexes 5 to 12, so this checks the last one.
    EXPECT_TRUE(colourAt(lucky, 12, ZUVWinPrizeRecordCell::kRedColour));
    // rfind with start 0 can match only at the beginning, so this tests the prefix; the time after
    // it is not compared.
    EXPECT_EQ(cell->openTimeLabel()->text().rfind("揭晓时间：", 0), 0u);
    EXPECT_DOUBLE_EQ(tab->heightForRowAtIndexPath(tab->tableView(), NSIndexPath::indexPathForRow(0, 0)), 111);

    tab->didSelectRowAtIndexPath(tab->tableView(), NSIndexPath::indexPathForRow(3, 0));
    runUntilIdle();
    auto detail = std::dynamic_pointer_cast<ZUVSnatchTreasureDetailController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // The records are numbered upward from 5000, so row 3 is issue 5003.
    EXPECT_EQ(detail->treasureModel()->issue, 5003);
}

// Unlike the snatch records, this tab shows its empty text even when the first load fails, as the
// last body with errcode -1 proves.
TEST_F(SnatchUserTabsTest, WinRecordsWithoutWinsOrWithAListThatIsNoListShowTheirEmptyText) {
    server.replyJson("GET", kSnatchPath, snatchReply(0, 0));
    for (const char* body : {R"({"errcode":0,"data":{"list":[]}})", R"({"errcode":0,"data":{"list":{"a":1}}})",
                             R"({"errcode":0,"data":"list"})", R"({"errcode":-1})"}) {
        // Adds the body to any failure message, since all four rounds run the same checks.
        SCOPED_TRACE(body);
        server.replyJson("GET", kWinPath, body);
        open();
        auto tab = wins();
        EXPECT_EQ(tab->rowCount(), 0);
        EXPECT_FALSE(tab->loadNothingView()->isHidden());
        EXPECT_EQ(tab->loadNothingView()->labelDesc->text(), "暂无中奖记录");
        EXPECT_FALSE(UIScrollView_Refresh::footer(*tab->tableView())) << "no load-more footer";
        // Leaves the page so that the next round's open() starts from the same stack and loads its
        // own reply.
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

}  // namespace snatch_user_tabs_tests
