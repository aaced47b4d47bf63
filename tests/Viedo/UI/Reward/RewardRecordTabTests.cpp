// The reward records tab of a person's snatch page against a server on
// 127.0.0.1: paging by the records held, the footer rules, the failure
// toast and the empty text, the two kinds of rows with their coloured
// amount, and the rows' taps to the play screen and a person's centre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../SnatchTreasure/SnatchUserPageTest.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSAttributedString.h"
#include "RefreshFooter.h"
#include "TextAttributes.h"
#include "ToastHUD.h"
#include "UIColor.h"
#include "UIScrollView+Refresh.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/Reward/ZUVRewardRecordController.h"
#include "UI/Reward/ZUVRewardUserRecordCell.h"
#include "UI/Reward/ZUVRewardVideoRecordCell.h"

namespace reward_record_tab_tests {

constexpr const char* kPath = "/qvapi/GetUserRewardHistory";

// Record `i`: even ones went to a video, odd ones to a person.
Json record(int i) {
    // Values grow with the index, so a row can be traced to its record: record(2) has uid 50002
    // and 12 coins. The day is 1 + i % 9, which stays a single digit and keeps the date well
    // formed.
    Json row{{"uid", 50000 + i},         {"nick", "被打赏者" + std::to_string(i)}, {"head", "http://127.0.0.1:9/h.jpg"},
             {"biAmount", 10 + i},      {"time", "2026-11-0" + std::to_string(1 + i % 9) + " 10:00"},
             {"rewardTime", "不显示"}};
    // The "video" object is what makes a record a video row. Of these, record(0) has a title and
    // record(2) a blank one.
    if (i % 2 == 0)
        row["video"] = {{"vid", 9000 + i},     {"imgUrl", "http://127.0.0.1:9/c.jpg"}, {"timelen", 75},
                        {"descriptionOP", i % 4 == 0 ? "视频标题" : ""}, {"des", "视频简介"}};
    return row;
}

// A page of `count` records starting at `first`; a count of 0 gives a successful reply with an
// empty list.
std::string records(int first, int count) {
    Json list = Json::array();
    for (int i = first; i < first + count; ++i) list.push_back(record(i));
    return Json{{"errcode", 0}, {"data", {{"list", list}}}}.dump();
}

// Opens the whole snatch page and works on its second child. Later loads go through pull(), and
// rows are asked of the tab directly instead of being looked up on screen.
class RewardRecordTabTest : public SnatchUserPageTest {
protected:
    void SetUp() override {
        SnatchUserPageTest::SetUp();
        // The other lists of the page get empty answers, so the tests deal with reward records
        // alone.
        server.replyJson("GET", kSnatchPath, snatchReply(0, 0));
        server.replyJson("GET", kWinPath, winReply(0, 0));
    }
    // Null when the child is missing or of another class, so tests that open the page check it
    // first where a crash would hide the reason.
    std::shared_ptr<ZUVRewardRecordController> tab() const {
        return std::dynamic_pointer_cast<ZUVRewardRecordController>(child(1));
    }
    std::vector<QueryPairs> queries() const { return queriesTo(kPath); }
    // Null until a first page with records has been loaded.
    std::shared_ptr<RefreshFooter> footer() const { return UIScrollView_Refresh::footer(*tab()->tableView()); }
    // The reply must be in place before the refresh starts, since that is what sends the request.
    // `first` picks the pull from the top over the load-more.
    void pull(const std::string& body, bool first) {
        server.replyJson("GET", kPath, body);
        if (first) {
            tab()->refreshHeader();
        } else {
            tab()->refreshFooter();
        }
        runUntilIdle();
    }
    UITableViewCellPtr cell(int64_t row) const {
        return tab()->cellForRowAtIndexPath(tab()->tableView(), NSIndexPath::indexPathForRow(row, 0));
    }
    // A missing colour counts as a mismatch instead of crashing.
    static bool colourAt(const NSAttributedStringPtr& text, std::size_t index, uint32_t rgb) {
        auto colour = text->attributeAtIndex(NSForegroundColorAttributeName, index).objectAs<UIColor>();
        return colour && colour->isEqual(*UIColor_Extend::colorWithRGBHex(rgb));
    }
};

// The "page" value is 1 for a first load and the number of records held for each load after it. A
// page shorter than the limit of 20 ends the list, but not when it is the first.
TEST_F(RewardRecordTabTest, PagesByTheRecordsHeldAndAShortPageEndsTheList) {
    server.replyJson("GET", kPath, records(0, 5));
    open();
    ASSERT_TRUE(tab());
    EXPECT_EQ(tab()->rowCount(), 5);
    auto first = queries().at(0);
    EXPECT_EQ(queryValue(first, "page"), "1");
    EXPECT_EQ(queryValue(first, "limit"), "20");
    EXPECT_EQ(queryValue(first, "uid"), std::to_string(kPerson));
    EXPECT_EQ(queryValue(first, "token"), "tok-501");
    ASSERT_TRUE(footer());
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData) << "a short first page still offers more";

    // Five records are held, so the request says page 5; the empty reply then marks the end.
    pull(records(5, 0), false);
    EXPECT_EQ(queryValue(queries().back(), "page"), "5");
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);

    // A pull clears the end and starts again at page 1.
    pull(records(0, 20), true);
    EXPECT_EQ(queryValue(queries().back(), "page"), "1");
    EXPECT_EQ(tab()->rowCount(), 20);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);

    pull(records(20, 20), false);
    EXPECT_EQ(queryValue(queries().back(), "page"), "20") << "the records held, not a page number";
    EXPECT_EQ(tab()->rowCount(), 40);
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);
    // 19 is one short of the limit: the rows are still added, 40 + 19 = 59, and the footer closes.
    pull(records(40, 19), false);
    EXPECT_EQ(queryValue(queries().back(), "page"), "40");
    EXPECT_EQ(tab()->rowCount(), 59);
    EXPECT_EQ(footer()->state(), RefreshStateNoMoreData);

    // A pull that brings nothing keeps the records shown.
    pull(records(0, 0), true);
    // An empty first page does not clear the list, so the empty text stays hidden as well.
    EXPECT_EQ(tab()->rowCount(), 59);
    EXPECT_TRUE(tab()->loadNothingView()->isHidden());
}

TEST_F(RewardRecordTabTest, AFailedLoadSaysSoThenShowsTheEmptyText) {
    server.replyJson("GET", kPath, R"({"errcode":-1})");
    open();
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "获取数据失败");
    EXPECT_EQ(tab()->rowCount(), 0);
    EXPECT_FALSE(tab()->loadNothingView()->isHidden());
    EXPECT_EQ(tab()->loadNothingView()->labelDesc->text(), "暂无打赏记录");
    EXPECT_EQ(tab()->tableView()->backgroundView(), tab()->loadNothingView());
    EXPECT_FALSE(footer()) << "no load-more before a first page with records";

    // Replies whose list is no list, or whose entries are broken, show what could be read.
    for (const char* body : {R"({"errcode":0,"data":{"list":{"a":1}}})", R"({"errcode":0,"data":"list"})",
                             R"({"errcode":0,"data":{"list":[7,"x",{"video":"broken"}]}})"}) {
        // In the last body the number and the text are no records, and the object whose video is a
        // plain text is dropped too, leaving no rows.
        SCOPED_TRACE(body);
        pull(body, true);
        EXPECT_EQ(tab()->rowCount(), 0);
        EXPECT_FALSE(tab()->loadNothingView()->isHidden());
    }
    // The entry with an array as its video is dropped, while the one with just a name and a text
    // amount is kept: one row from two entries, shown as a person since it has no video.
    pull(R"({"errcode":0,"data":{"list":[{"video":[1]},{"nick":"只有名字","biAmount":"12"}]}})", true);
    ASSERT_EQ(tab()->rowCount(), 1);
    EXPECT_TRUE(tab()->loadNothingView()->isHidden());
    auto person = std::dynamic_pointer_cast<ZUVRewardUserRecordCell>(cell(0));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->nickLabel()->text(), "只有名字");

    // A failed load-more keeps the records and lets the footer try again.
    pull(R"({"errcode":-3})", false);
    EXPECT_EQ(tab()->rowCount(), 1);
    // Ending the list here would stop the user from trying again after a passing failure.
    EXPECT_NE(footer()->state(), RefreshStateNoMoreData);
    EXPECT_FALSE(footer()->isRefreshing());
}

TEST_F(RewardRecordTabTest, RowsShowTheirTipWithTheAmountInRedAndOpenTheirVideoOrPerson) {
    auto me = ZUVPersonInfo::create();
    // The uid of record(3), which makes that row the signed-in user's own.
    me->uid = 50003;
    ZUVPersonInfo::setMyself(me);
    // Rows 0 and 2 are videos, rows 1 and 3 people.
    server.replyJson("GET", kPath, records(0, 4));
    open();
    auto table = tab()->tableView();
    auto video = std::dynamic_pointer_cast<ZUVRewardVideoRecordCell>(cell(0));
    ASSERT_TRUE(video);
    EXPECT_DOUBLE_EQ(tab()->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 124);
    EXPECT_EQ(video->titleLabel()->text(), "视频标题");
    // A timelen of 75 seconds is 1 minute and 15 seconds.
    EXPECT_EQ(video->videoTimeLabel()->text(), "01:15");
    EXPECT_EQ(video->timeLabel()->text(), "2026-11-01 10:00") << "the reward's time, not the stored rewardTime";
    auto text = video->rewardPivrabiLabel()->attributedText();
    EXPECT_EQ(text->string(), "打赏了10个Pivra币");
    // Index 2 is the last character before the amount and still grey; index 3 is the first digit,
    // and the red runs from there to the end.
    EXPECT_TRUE(colourAt(text, 2, 0x999999));
    EXPECT_TRUE(colourAt(text, 3, 0xE6453C));
    EXPECT_TRUE(colourAt(text, text->length() - 1, 0xE6453C));
    auto untitled = std::dynamic_pointer_cast<ZUVRewardVideoRecordCell>(cell(2));
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->titleLabel()->text(), "视频简介") << "a blank title gives way to the description";

    auto person = std::dynamic_pointer_cast<ZUVRewardUserRecordCell>(cell(1));
    ASSERT_TRUE(person);
    EXPECT_DOUBLE_EQ(tab()->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)), 100);
    EXPECT_EQ(person->nickLabel()->text(), "被打赏者1");
    EXPECT_EQ(person->rewardPivrabiLabel()->attributedText()->string(), "打赏了11个Pivra币");
    EXPECT_DOUBLE_EQ(person->headIconView()->layer()->cornerRadius(), 30);
    // The texts of both rows start at the same x.
    video->setFrame(CGRectMake(0, 0, 375, 124));
    // The rows keep their own heights, 124 and 100, at one shared width, so that the x positions
    // can be compared.
    person->setFrame(CGRectMake(0, 0, 375, 100));
    video->layoutIfNeeded();
    person->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(video->titleLabel()->frame().origin.x, person->nickLabel()->frame().origin.x);

    // The signed-in user's own record opens nothing.
    tab()->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(3, 0));
    advance(1);
    // The page is still on top, so nothing was pushed for row 3.
    EXPECT_EQ(navigation->topViewController(), page);

    tab()->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    advance(1);
    auto centre = std::dynamic_pointer_cast<ZUVOtherCenterController>(navigation->topViewController());
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->userInfo()->uid, 50001);
    // Back to the list, so the next tap starts from the page and not from the person's centre.
    navigation->popViewControllerAnimated(false);
    advance(1);

    tab()->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
    advance(1);
    auto play = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
    ASSERT_TRUE(play);
    // Row 2 holds record(2), whose vid is 9000 + 2.
    EXPECT_EQ(play->infoViedo()->vid, 9002);
}

}  // namespace reward_record_tab_tests
