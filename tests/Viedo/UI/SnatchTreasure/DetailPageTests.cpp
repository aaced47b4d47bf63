// The issue detail page against a server on 127.0.0.1: its request, the
// sections of a running and a drawn issue, the empty-records footer, the
// header's formula action, the bar's fade, one reload after notices that
// come during a load, and replies it must not take (another issue, a
// non-object, rank lists of the wrong type).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LotteryPageTest.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "NSNotificationCenter.h"
#include "UI/SnatchTreasure/ZUVCountFormulaController.h"
#include "UI/SnatchTreasure/ZUVJoinRecordCell.h"
#include "UI/SnatchTreasure/ZUVPastCell.h"
#include "UI/SnatchTreasure/ZUVPastPublishController.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIViewController.h"

namespace snatch_detail_page_tests {

using Page = ZUVSnatchTreasureDetailController;

// Drives the detail page from request to display through a stubbed loopback reply. open() pushes
// the page with nothing but an issue number, so goods, records and winner have to come from the
// reply built by issue(). The tests then ask the page's own table methods for rows, cells and
// footers, and follow its pushes on the shared navigation controller. A changed reply is stubbed
// before refreshHeader() asks again, and the run loop is drained before anything is read.
constexpr const char* kDetailPath = "/qvapi/GetDuobaoDetailInfo";
constexpr int64_t kIssue = 7001;

// Builds one entry of the shape that the join records and the rich list share. The nick is derived
// from the uid, so person(40002, 2) is named "人40002" with 2 copies.
Json person(int64_t uid, int64_t copies) {
    return {{"uid", uid}, {"nick", "人" + std::to_string(uid)}, {"head", ""}, {"joinCnt", copies}, {"time", 1483228800}};
}

// Builds the data object of a reply. Record i gets uid 40001 + i, so three records are 40001 to
// 40003. The winner block exists only for winState 2 and deliberately has no issue or endTime of
// its own, so a test that finds them on the page's winner knows they came from the outer object.
Json issue(int64_t winState, int records) {
    Json data{{"issue", kIssue},     {"goodsid", 31},   {"goodsName", "耳机"}, {"title", "耳机 第7001期"},
              {"winState", winState}, {"totalCnt", 100}, {"remainCnt", 40},   {"endTime", 1483228800}};
    Json joins = Json::array();
    for (int i = 0; i < records; ++i) joins.push_back(person(40001 + i, 2));
    // Set even for zero records, so the key is then an empty array and not absent.
    data["joinUserList"] = joins;
    // One rich entry and no offer entries: the two sections are told apart by having one row and
    // none.
    data["richBang"] = Json::array({person(40001, 9)});
    data["offerBang"] = Json::array();
    if (winState == 2)
        data["winInfo"] = {{"uid", 40001}, {"nick", "赢家"}, {"luckyNumber", 10000042}, {"sscIssue", "20170101-001"}};
    return data;
}

std::string reply(const Json& data) { return Json{{"errcode", 0}, {"data", data}}.dump(); }

// Keeps the page as a member so that the helpers can query it, and drops it in releasePages()
// before the base class lets go of the navigation controller.
class SnatchDetailPageTest : public LotteryPageTest {
protected:
    void releasePages() override {
        page = nullptr;
        LotteryPageTest::releasePages();
    }
    // Pushes without animation and settles twice, once for the load and once for work the layout
    // causes. The model carries the issue alone.
    void open() {
        auto model = ZUVTreasureModel::create();
        model->issue = kIssue;
        page = Page::create();
        page->setTreasureModel(model);
        navigation->pushViewController(page, false);
        runUntilIdle();
        // Moves time on by one second, which is what lets a stub that answers after 1 be finished
        // when open() returns.
        advance(1);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // Asks the data source directly, so the count does not depend on which cells are on screen.
    int64_t rows(int64_t section) { return page->numberOfRowsInSection(page->tableView(), section); }
    double footer(int64_t section) { return page->heightForFooterInSection(page->tableView(), section); }
    // Picks out the requests for the detail path, so traffic to other paths does not disturb a
    // count.
    std::vector<LoopbackServer::RecordedRequest> detailRequests() const {
        std::vector<LoopbackServer::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.path == kDetailPath) found.push_back(request);
        return found;
    }

    std::shared_ptr<Page> page;
};

TEST_F(SnatchDetailPageTest, ARunningIssueWithoutRecordsOffersTheJoinButtonAndTheEmptyFooter) {
    server.replyJson("GET", kDetailPath, reply(issue(0, 0)));
    open();
    auto sent = detailRequests();
    ASSERT_EQ(sent.size(), 1u);
    const auto query = queryPairs(sent[0].query);
    EXPECT_EQ(queryValue(query, "issue"), std::to_string(kIssue));
    // The token is the one the fixture signed in with.
    EXPECT_EQ(queryValue(query, "token"), "tok-501");

    ASSERT_TRUE(page->bottomButtonView());
    EXPECT_FALSE(page->bottomButtonView()->isHidden());
    EXPECT_EQ(page->joinButton()->titleForState(UIControlStateNormal), "立即打赏参与夺宝");
    EXPECT_EQ(rows(Page::SectionPast), 1);
    EXPECT_EQ(rows(Page::SectionRich), 1);
    EXPECT_EQ(rows(Page::SectionOffer), 0) << "an empty contribution list has no row";
    EXPECT_DOUBLE_EQ(page->heightForHeaderInSection(page->tableView(), Page::SectionOffer), 0.001);
    // The join section counts a title row before its records, so no records gives 1 and three
    // records give 4.
    EXPECT_EQ(rows(Page::SectionJoin), 1) << "only the title row";
    ASSERT_TRUE(page->norecordView());
    EXPECT_EQ(page->tableView()->tableFooterView(), page->norecordView());
    EXPECT_EQ(page->norecordView()->title(), "暂无打赏记录");
    // The bar is showing here, yet the section keeps the minimal footer: the 50 points for the bar
    // are added only when there are records to keep clear of it.
    EXPECT_DOUBLE_EQ(footer(Page::SectionJoin), 0.01);

    auto title = std::dynamic_pointer_cast<ZUVPastCell>(
        page->cellForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, Page::SectionJoin)));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->leftLabel()->text(), "本期参与记录");
    EXPECT_FALSE(title->accessoryImageShow());

    // The join button opens the join page for the goods.
    page->joinButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    auto join = std::dynamic_pointer_cast<ZUVSelectRewardObjectController>(navigation->topViewController());
    ASSERT_TRUE(join);
    // The model passed in had no goods id, so 31 can only have come from the reply.
    EXPECT_EQ(join->goodsId, 31);
}

// Takes one page from a running issue to a drawn one by a reload, so the bar and the footers are
// checked both before and after the change on the same instance.
TEST_F(SnatchDetailPageTest, RecordsEndWithRoomForTheBarWhileRunningAndADrawnIssueHasNoBar) {
    server.replyJson("GET", kDetailPath, reply(issue(0, 3)));
    open();
    EXPECT_EQ(rows(Page::SectionJoin), 4);
    EXPECT_FALSE(page->tableView()->tableFooterView());
    EXPECT_DOUBLE_EQ(footer(Page::SectionJoin), 50);
    auto record = std::dynamic_pointer_cast<ZUVJoinRecordCell>(
        page->cellForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(2, Page::SectionJoin)));
    ASSERT_TRUE(record);
    // Row 0 is the title, so row 2 is record 1, whose uid is 40001 + 1.
    EXPECT_EQ(record->joinUser()->uid, 40002);

    // A record opens its person's snatch page.
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(1, Page::SectionJoin));
    runUntilIdle();
    auto user = std::dynamic_pointer_cast<ZUVSnatchTreaureUserController>(navigation->topViewController());
    ASSERT_TRUE(user);
    // Row 1 is the first record, uid 40001.
    EXPECT_EQ(user->snatchUserInfo()->uid, 40001);
    navigation->popViewControllerAnimated(false);

    // The new reply has the same issue number, which the page requires before it takes it.
    server.replyJson("GET", kDetailPath, reply(issue(2, 3)));
    page->refreshHeader();
    runUntilIdle();
    EXPECT_TRUE(page->bottomButtonView()->isHidden());
    EXPECT_DOUBLE_EQ(footer(Page::SectionJoin), 0.01);
    EXPECT_DOUBLE_EQ(footer(Page::SectionPast), 0.01);
    ASSERT_TRUE(page->treasureModel()->winInfo);
    // Neither value is in the stubbed winner block; both are copied from the issue around it.
    EXPECT_EQ(page->treasureModel()->winInfo->issue, kIssue) << "the winner block takes the issue and its end time";
    EXPECT_EQ(page->treasureModel()->winInfo->endTime, 1483228800);

    // The header's formula action opens the formula page with the winner's draw.
    page->headerViewAction(ZUVDetailHeaderActionFormula);
    runUntilIdle();
    auto formula = std::dynamic_pointer_cast<ZUVCountFormulaController>(navigation->topViewController());
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->luckyNum(), 10000042);
    EXPECT_EQ(formula->openNumSSC(), "20170101-001");
    navigation->popViewControllerAnimated(false);

    // The past-draws row opens the goods' past draws.
    server.replyJson("GET", "/qvapi/GetDuobaoHistoryList", reply({{"list", Json::array()}}));
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, Page::SectionPast));
    runUntilIdle();
    auto past = std::dynamic_pointer_cast<ZUVPastPublishController>(navigation->topViewController());
    ASSERT_TRUE(past);
    EXPECT_EQ(past->treasureInfo()->goodsid, 31);
}

// The mask follows offset / 136 held between 0 and 1: 68 gives 0.5, -40 gives 0 and 1000 gives 1.
// The title starts later and rises faster.
TEST_F(SnatchDetailPageTest, TheBarFadesInWithTheOffset) {
    struct Case {
        double offset, mask, title;
    };
    // Offset 90 is the telling case for the title: 90 / 46 - 1.73 is about 0.23, but 0 is
    // expected, so the slope does not apply there yet. At 136 the same sum is about 1.23 and is
    // capped at 1.
    for (const Case& c : {Case{0, 0, 0}, Case{68, 0.5, 0}, Case{90, 90.0 / 136, 0}, Case{136, 1, 1},
                          Case{-40, 0, 0}, Case{1000, 1, 1}}) {
        EXPECT_DOUBLE_EQ(Page::maskAlphaForOffset(c.offset), c.mask) << c.offset;
        EXPECT_DOUBLE_EQ(Page::titleAlphaForOffset(c.offset), c.title) << c.offset;
    }
    // Within the slope the title is about 0.44. It is compared with a tolerance because the result
    // is a rounded quotient and difference.
    EXPECT_NEAR(Page::titleAlphaForOffset(100), 100.0 / 46 - 1.73, 1e-12);

    server.replyJson("GET", kDetailPath, reply(issue(0, 30)));
    open();
    page->tableView()->setContentOffset(CGPointMake(0, 68));
    EXPECT_DOUBLE_EQ(page->bar()->navMaskView->alpha(), 0.5);
    // 200 lies beyond 136, so both the mask and the bottom line must have stopped at 1.
    page->tableView()->setContentOffset(CGPointMake(0, 200));
    EXPECT_DOUBLE_EQ(page->bar()->navMaskView->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->bar()->bottomLine->alpha(), 1);
    page->tableView()->setContentOffset(CGPointMake(0, 0));
    EXPECT_DOUBLE_EQ(page->bar()->navMaskView->alpha(), 0) << "back at the top the bar is clear again";
    EXPECT_DOUBLE_EQ(page->bar()->bottomLine->alpha(), 0);
}

// Replies are delayed by one second so that notices can arrive while a request is open. The page
// has to remember that something changed without queueing one request for each notice.
TEST_F(SnatchDetailPageTest, NoticesDuringALoadCauseOneReloadAfterIt) {
    // Counts the requests answered and also sets the record count of each reply, so reply n
    // carries n records and the list size tells which reply was shown last. The stub holds it by
    // reference.
    int answered = 0;
    answerByStubs(kDetailPath, [&answered](const auto&) { return jsonAfter(1, reply(issue(0, ++answered))); });
    open();  // the first reply is in by now
    ASSERT_EQ(page->joinRecordLists.size(), 1u);
    for (int i = 0; i < 3; ++i)
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification, nullptr);
    runUntilIdle();
    // The second reply is still a second away, so the page must report a load in progress.
    EXPECT_TRUE(page->requestInFlight());
    EXPECT_EQ(answered, 2) << "the first notice sends at once, the others wait";
    advance(1.5);
    EXPECT_EQ(answered, 3) << "those that came during the load: one more request";
    // Two more waits give a surplus request time to show up; the count has to stay at 3.
    advance(1.5);
    advance(1.5);
    EXPECT_EQ(answered, 3);
    EXPECT_FALSE(page->requestInFlight());
    EXPECT_EQ(page->joinRecordLists.size(), 3u);
}

// Loads two records first, so that a refused reply shows as rows kept and an accepted one with
// broken lists shows as rows gone.
TEST_F(SnatchDetailPageTest, RepliesItMustNotTakeChangeNothingOrEmptyTheLists) {
    server.replyJson("GET", kDetailPath, reply(issue(0, 2)));
    open();
    ASSERT_EQ(page->joinRecordLists.size(), 2u);

    // Differs from the loaded state in both record count and winState, so taking any part of it
    // would be noticed.
    Json other = issue(2, 5);
    other["issue"] = kIssue + 1;
    for (const std::string& body : {reply(other), reply(Json::array({1, 2})), std::string(R"({"errcode":-1})"),
                                    std::string("not json")}) {
        server.replyJson("GET", kDetailPath, body);
        page->refreshHeader();
        runUntilIdle();
        EXPECT_EQ(page->joinRecordLists.size(), 2u) << body;
        EXPECT_EQ(page->treasureModel()->winState, 0) << body;
        // A refused reply must still end the load, or the next refreshHeader() in this loop could
        // be held back.
        EXPECT_FALSE(page->requestInFlight());
    }

    // The issue number matches, so this reply is taken. Lists that are a string, an object or a
    // number then read as empty, and the two records loaded before disappear.
    Json wrong = issue(2, 0);
    wrong["richBang"] = "many";
    wrong["offerBang"] = Json{{"uid", 1}};
    wrong["joinUserList"] = 12;
    wrong.erase("winInfo");
    server.replyJson("GET", kDetailPath, reply(wrong));
    page->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(rows(Page::SectionRich), 0);
    EXPECT_EQ(rows(Page::SectionOffer), 0);
    EXPECT_EQ(rows(Page::SectionJoin), 1);
    page->headerViewAction(ZUVDetailHeaderActionFormula);  // a drawn issue without its winner
    runUntilIdle();
    auto formula = std::dynamic_pointer_cast<ZUVCountFormulaController>(navigation->topViewController());
    ASSERT_TRUE(formula);
    // Without a winner block the formula page still opens, with 0 as its lucky number.
    EXPECT_EQ(formula->luckyNum(), 0);
}

}  // namespace snatch_detail_page_tests
