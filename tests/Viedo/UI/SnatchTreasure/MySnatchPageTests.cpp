// The lottery's "我的" page against a server on 127.0.0.1: the sign-in
// placeholder until a sign-in, the sections and the empty footer that
// follow the two lists, the address row with its form, the rows' actions,
// a failed reply keeping the rows, and the page pushed on its own, which
// titles itself and announces a new win once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FindView.h"
#include "LotteryPageTest.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressController.h"
#include "UI/SnatchTreasure/ZUVAddAddressCell.h"
#include "UI/SnatchTreasure/ZUVAllSnatchNumController.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVDuoBaoReuseView.h"
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"

namespace my_snatch_page_tests {

using Page = ZUVMySnatchTreasureController;

// Checks the user's own lottery page in its two settings: embedded in a host view, as most tests
// here use it, and pushed on the navigation controller. Each test stubs the list reply, lets the
// page load or reload, and reads sections through the page or cells through its table. The
// signed-in person object is shared with the page, so address tests change it in place and then
// tell the page. Pages opened by a row are found on top of the navigation stack and popped before
// the next step.
constexpr const char* kListPath = "/qvapi/GetUserDuobaoList";
constexpr const char* kWinPath = "/qvapi/GetUserNewestWinInfo";

// Builds one entry for either list. Copies remain only while winState is 0 (40 of 100), and
// joinCnt 4 matches the four comma-separated numbers.
Json issue(int64_t number, int64_t winState, int64_t endTime = 1483228800) {
    return {{"issue", number},  {"goodsid", 31},     {"title", "耳机 第" + std::to_string(number) + "期"},
            {"img", ""},        {"totalCnt", 100},   {"remainCnt", winState == 0 ? 40 : 0},
            {"joinCnt", 4},     {"joinNumbers", "10000001,10000002,10000003,10000004"},
            {"winState", winState}, {"endTime", endTime}};
}

// Puts the running issues under curList and the finished ones under hisList, the two lists that
// the page turns into its second and third sections.
std::string reply(const Json& running, const Json& history) {
    return Json{{"errcode", 0}, {"data", {{"curList", running}, {"hisList", history}}}}.dump();
}

// Adds the app window and a quiet win reply to the lottery fixture, and typed lookups for cells,
// headers and the top screen. The page is released before the navigation controller and host.
class MySnatchPageTest : public LotteryPageTest {
protected:
    // The base class runs first because useAppWindow() hands its window to the app delegate. The
    // empty win object is the default answer; a test that wants a win stubs the path again.
    void SetUp() override {
        LotteryPageTest::SetUp();
        useAppWindow();
        server.replyJson("GET", kWinPath, Json{{"errcode", 0}, {"data", Json::object()}}.dump());
    }
    void releasePages() override {
        page = nullptr;
        LotteryPageTest::releasePages();
    }
    // Embedded, as the pop-up holds it.
    void open() {
        page = Page::create();
        // embed() also settles, so the first load has been through the run loop when open()
        // returns.
        embed(page, CGRectMake(0, 0, 345, 432));
    }
    int64_t rows(int64_t section) { return page->numberOfRowsInSection(page->tableView(), section); }
    double headerHeight(int64_t section) { return page->heightForHeaderInSection(page->tableView(), section); }
    // Returns null when the section has no header view, which the tests use to tell a missing
    // header from a shown one.
    std::shared_ptr<ZUVDuoBaoReuseView> header(int64_t section) {
        return std::dynamic_pointer_cast<ZUVDuoBaoReuseView>(page->viewForHeaderInSection(page->tableView(), section));
    }
    // Goes through the table, not the page, so it returns the cell the table holds. A cell of
    // another type comes back as null, so ASSERT_TRUE on the result checks the type too.
    template <class Cell>
    std::shared_ptr<Cell> cellAt(int64_t row, int64_t section) {
        return std::dynamic_pointer_cast<Cell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
    }
    // Null when the top screen is of another type, so a true result proves which page was opened.
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    std::shared_ptr<Page> page;
};

// Only the login state is changed; the fixture's token stays stored. The page must therefore go by
// the state, and the later request can carry "tok-501" without a new sign-in.
TEST_F(MySnatchPageTest, SignedOutItWaitsUnderThePlaceholderForASignIn) {
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    // A row is ready on the server from the start, so the zero sections below come from being
    // signed out and not from an empty list.
    server.replyJson("GET", kListPath, reply(Json::array({issue(1, 0)}), Json::array()));
    open();
    EXPECT_EQ(page->numberOfSectionsInTableView(page->tableView()), 0);
    ASSERT_EQ(page->unLoginView()->superview(), page->view());
    EXPECT_EQ(page->unLoginView()->labelDesc->text(), "您还未登录哦");
    EXPECT_EQ(requestsTo(kListPath), 0u);

    page->unLoginView()->buttonClick->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_TRUE(navigation->presentedViewController()) << "the sign-in page";
    // The sign-in page is closed without signing in; the state and the notice below stand in for
    // its success.
    navigation->dismissViewControllerAnimated(false);

    // The state is set before the notice is posted, so the page finds the user signed in when it
    // reacts.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUVLoginService::kLoginSuccessNotification, nullptr);
    settle();
    EXPECT_FALSE(page->unLoginView()->superview());
    // One request in all: none was sent while signed out, and the notice causes a single load.
    ASSERT_EQ(requestsTo(kListPath), 1u);
    const auto query = queryPairs(server.requests().back().query);
    EXPECT_EQ(queryValue(query, "uid"), "501");
    EXPECT_EQ(queryValue(query, "token"), "tok-501");
    // The address, running and history sections all exist once signed in, even though the history
    // is empty here.
    EXPECT_EQ(page->numberOfSectionsInTableView(page->tableView()), 3);
    EXPECT_EQ(rows(Page::SectionRunning), 1);
}

// One page is reloaded through all four combinations of empty and filled lists, so each case also
// checks that headers and footer of the case before are taken back.
TEST_F(MySnatchPageTest, SectionHeadersAndTheEmptyFooterFollowTheLists) {
    struct Case {
        Json running, history;
        bool runningHeader, historyHeader, nothing;
    };
    // A running entry may have winState 0 or 1: the list an entry comes in decides its section.
    const Case cases[] = {
        {Json::array(), Json::array(), false, false, true},
        {Json::array({issue(1, 0), issue(2, 1)}), Json::array(), true, false, false},
        {Json::array(), Json::array({issue(3, 2, 100), issue(4, 2, 300)}), false, true, false},
        {Json::array({issue(1, 0)}), Json::array({issue(3, 2)}), true, true, false},
    };
    open();
    for (const Case& each : cases) {
        // Both lists as text, so a failing line names its case.
        const std::string label = each.running.dump() + each.history.dump();
        server.replyJson("GET", kListPath, reply(each.running, each.history));
        page->refreshHeader();
        settle();
        // The address row does not depend on the lists and is there in every case.
        EXPECT_EQ(rows(Page::SectionAddress), 1) << label;
        EXPECT_EQ(rows(Page::SectionRunning), static_cast<int64_t>(each.running.size())) << label;
        EXPECT_EQ(rows(Page::SectionHistory), static_cast<int64_t>(each.history.size())) << label;
        EXPECT_DOUBLE_EQ(headerHeight(Page::SectionAddress), 0.001) << label;
        // A section with rows gets a 35 point header, an empty one 0.001 and no header view.
        EXPECT_DOUBLE_EQ(headerHeight(Page::SectionRunning), each.runningHeader ? 35 : 0.001) << label;
        EXPECT_DOUBLE_EQ(headerHeight(Page::SectionHistory), each.historyHeader ? 35 : 0.001) << label;
        EXPECT_EQ(header(Page::SectionRunning) != nullptr, each.runningHeader) << label;
        EXPECT_EQ(header(Page::SectionHistory) != nullptr, each.historyHeader) << label;
        if (each.runningHeader) {
            EXPECT_EQ(header(Page::SectionRunning)->labelTitle->text(), "进行中");
            // The dividing line is hidden on the running header and shown on the history header,
            // whichever of the two sections are present.
            EXPECT_TRUE(header(Page::SectionRunning)->topLine->isHidden());
        }
        if (each.historyHeader) {
            EXPECT_EQ(header(Page::SectionHistory)->labelTitle->text(), "一个月历史");
            EXPECT_FALSE(header(Page::SectionHistory)->topLine->isHidden());
        }
        // Compares the footer by identity: it is the placeholder when both lists are empty and
        // must be something else, or nothing, as soon as one has a row.
        EXPECT_EQ(page->tableView()->tableFooterView() == page->loadNothingView(), each.nothing) << label;
    }
    EXPECT_EQ(page->loadNothingView()->labelDesc->text(), "暂无参与");
    // The history is newest first whatever the server's order.
    auto newest = cellAt<ZUVOpenedSnatchCell>(0, Page::SectionHistory);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->hisTreasureInfo()->issue, 3);
}

// Separates three outcomes: a failed request toasts and keeps the rows, data that is no object
// keeps them silently, and an object with unusable lists empties the page.
TEST_F(MySnatchPageTest, AFailedOrMalformedReplyKeepsTheRows) {
    server.replyJson("GET", kListPath, reply(Json::array({issue(1, 0)}), Json::array({issue(2, 2)})));
    open();
    ASSERT_EQ(rows(Page::SectionRunning), 1);
    // An empty toast means that none may be visible after the reload.
    struct Case {
        std::string body;
        std::string toast;
        bool keepsRows;
    };
    // The order matters. The case that empties the rows has to be last, because the others compare
    // with the one running and one history row of the first load.
    const Case cases[] = {
        {Json{{"errcode", -3}, {"errmsg", "busy"}}.dump(), "获取宝物列表失败", true},
        {"<html>", "获取宝物列表失败", true},
        {Json{{"errcode", 0}, {"data", "curList"}}.dump(), "", true},
        {Json{{"errcode", 0}, {"data", {{"curList", 5}, {"hisList", {{"a", 1}}}}}}.dump(), "", false},
    };
    for (const Case& each : cases) {
        // Removes the toast of the case before, so that the text read afterwards belongs to this
        // reload.
        ToastHUD::dismiss();
        server.replyJson("GET", kListPath, each.body);
        page->refreshHeader();
        settle();
        EXPECT_EQ(toast(), each.toast) << each.body;
        // The emptying case is checked after the loop, when its result is still on the page.
        if (!each.keepsRows) continue;
        EXPECT_EQ(rows(Page::SectionRunning), 1) << each.body;
        EXPECT_EQ(rows(Page::SectionHistory), 1) << each.body;
        EXPECT_FALSE(page->tableView()->tableFooterView()) << each.body;
    }
    // Lists of the wrong type read as empty lists: the page shows that.
    EXPECT_EQ(rows(Page::SectionRunning), 0);
    EXPECT_EQ(page->tableView()->tableFooterView(), page->loadNothingView());
}

// Follows the row from a stored address to a cleared one. Its edit button and its add button lead
// to the same form, told apart by isEdit.
TEST_F(MySnatchPageTest, TheAddressRowShowsTheStoredAddressAndOpensTheForm) {
    server.replyJson("GET", kListPath, reply(Json::array(), Json::array()));
    // The same object the page reads, so assigning to its fields is enough to change what is
    // stored.
    auto myself = ZUVPersonInfo::getMyself();
    open();
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The stored text is split at commas and the parts are joined without a separator. Empty parts
    // vanish, so ",,,南山,,X路,," leaves "南山" and "X路" and shows "南山X路".
    const Case cases[] = {{"广东,深圳,南山,X路", "广东深圳南山X路"}, {"X路", "X路"}, {",,,南山,,X路,,", "南山X路"}};
    for (const Case& each : cases) {
        myself->address = each.stored;
        myself->linkMan = "张三";
        myself->linkPhone = "13800000001";
        // Calls the form's success callback directly, so no form has to be filled in for each
        // case.
        page->addressVcChangeAddressSuccess();
        settle();
        // Looked up anew in each round, since the callback may have the row rebuilt with another
        // cell.
        auto row = cellAt<ZUVAddAddressCell>(0, Page::SectionAddress);
        ASSERT_TRUE(row) << each.stored;
        EXPECT_EQ(row->addressLabel()->text(), each.shown);
        EXPECT_EQ(row->nickLabel()->text(), "张三");
        EXPECT_EQ(row->phoneNumLabel()->text(), "13800000001");
        EXPECT_TRUE(row->addArressButton()->isHidden());
        EXPECT_FALSE(row->infoContainer()->isHidden());
    }
    auto row = cellAt<ZUVAddAddressCell>(0, Page::SectionAddress);
    row->editButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    auto form = top<ZUVAddAddressController>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isEdit);
    // The form holds its delegate weakly, so it is locked before the comparison. The cast gives
    // the page's address as that base class, which may differ from the address of the page itself.
    EXPECT_EQ(form->delegate.lock().get(), static_cast<ZUVAddAddressControllerDelegate*>(page.get()));
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    // The name and phone stay set; the empty address alone brings back the add button.
    myself->address.clear();
    page->addressVcChangeAddressSuccess();
    settle();
    row = cellAt<ZUVAddAddressCell>(0, Page::SectionAddress);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->addArressButton()->isHidden());
    EXPECT_EQ(row->addArressButton()->titleForState(UIControlStateNormal), "添加收货地址");
    EXPECT_FALSE(row->address());
    row->addArressButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    form = top<ZUVAddAddressController>();
    ASSERT_TRUE(form);
    // The add button opens the form for a new address, not for editing.
    EXPECT_FALSE(form->isEdit);
    EXPECT_DOUBLE_EQ(page->heightForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 0)), 80);
}

// Takes the actions of a row in turn, popping each opened page so that the stack is back to the
// host before the next one.
TEST_F(MySnatchPageTest, RowsJoinAgainOpenTheirGridAndTheirDetail) {
    server.replyJson("GET", kListPath, reply(Json::array({issue(1, 0), issue(2, 0)}), Json::array({issue(3, 2)})));
    open();
    auto running = cellAt<ZUVSnatchingCell>(0, Page::SectionRunning);
    ASSERT_TRUE(running);
    running->rewardButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    auto join = top<ZUVSelectRewardObjectController>();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->goodsId, 31);
    // The whole vector is compared, so the tap must leave exactly one such record; its last field
    // is the goods id 31.
    EXPECT_EQ(eventRecords("e3001", "s0025"), (std::vector<std::string>{"<missing> A46:501:102 A46:501:102 31"}));
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    // The grid opens in place: only that row grows.
    const NSIndexPath second = NSIndexPath::indexPathForRow(1, Page::SectionRunning);
    auto cell = cellAt<ZUVSnatchingCell>(1, Page::SectionRunning);
    ASSERT_TRUE(cell);
    cell->checkSnatchNumBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    // The row's 122 points plus 64 for the opened grid make 186, while row 0 stays at 122.
    EXPECT_DOUBLE_EQ(page->tableView()->rectForRowAtIndexPath(second).size.height, 122 + 64);
    EXPECT_DOUBLE_EQ(page->heightForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, 1)), 122);

    // Sends the cell's action code straight to the page, with the row's index path to tell it
    // which issue is meant.
    page->cellAction(ZUVSnatchCellActionAllNums, second);
    runUntilIdle();
    auto numbers = top<ZUVAllSnatchNumController>();
    ASSERT_TRUE(numbers);
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    page->cellAction(ZUVSnatchCellActionReward, NSIndexPath::indexPathForRow(0, Page::SectionHistory));
    page->cellAction(9, second);
    runUntilIdle();
    // Just the host is left on the stack, so neither call pushed a page.
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "a drawn row does not join, an unknown code does nothing";

    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, Page::SectionHistory));
    runUntilIdle();
    auto detail = top<ZUVSnatchTreasureDetailController>();
    ASSERT_TRUE(detail);
    // The detail page gets the tapped history entry, issue 3.
    EXPECT_EQ(detail->treasureModel()->issue, 3);
    navigation->popViewControllerAnimated(false);
    page->didSelectRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(0, Page::SectionAddress));
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the address row itself opens nothing";
}

// Uses three pages: one embedded, then two pushed one after the other. isPush decides whether a
// page titles itself and asks for a win.
TEST_F(MySnatchPageTest, PushedOnItsOwnItIsTitledAndAnnouncesANewWinOnce) {
    server.replyJson("GET", kListPath, reply(Json::array(), Json::array()));
    server.replyJson("GET", kWinPath,
                     Json{{"errcode", 0}, {"data", {{"issue", 77}, {"goodsName", "蓝牙耳机"}, {"img", ""}}}}.dump());
    open();
    EXPECT_EQ(page->title(), "") << "embedded: no title";
    EXPECT_EQ(requestsTo(kWinPath), 0u) << "embedded: no win check";

    auto pushed = Page::create();
    // Set before the push, because the page's view is loaded and its requests start from there.
    pushed->isPush = true;
    navigation->pushViewController(pushed, false);
    settle();
    advance(ZUVWinningNoticeView::kShowDuration);
    EXPECT_EQ(pushed->title(), "我的夺宝");
    // Searched from the window, since the notice lies over the window and not inside the page.
    auto notice = findView<ZUVWinningNoticeView>(window);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->labelTitle->text(), "蓝牙耳机");
    // Issue 77 is stored while the notice is still open, so it counts as announced even before it
    // is closed.
    EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), 77) << "stored as it shows";
    notice->closeButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_FALSE(findView<ZUVWinningNoticeView>(window));
    EXPECT_EQ(top<Page>(), pushed) << "closing opens nothing";

    navigation->popViewControllerAnimated(false);
    // A fresh page remembers nothing itself, so only the stored issue number can hold back a
    // second notice.
    auto again = Page::create();
    again->isPush = true;
    navigation->pushViewController(again, false);
    settle();
    advance(1);
    // One request from each pushed page. The second still asks, gets issue 77 again and finds it
    // already announced.
    EXPECT_EQ(requestsTo(kWinPath), 2u);
    EXPECT_FALSE(findView<ZUVWinningNoticeView>(window)) << "announced once";
}

}  // namespace my_snatch_page_tests
