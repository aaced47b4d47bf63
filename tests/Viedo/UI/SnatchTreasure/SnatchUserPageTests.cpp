// A person's snatch page driven like a finger on the virtual clock: the
// header collapsing at 96 and the child list taking over the same drag,
// the child handing the page back at its top, the pager switching the
// outer table off while it is swiped, stacked pages kept apart, the outer
// offset following the selected tab; and the page itself (its first
// requests, the bar's fade, the header, the tab bar).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Finger.h"
#include "NSNotificationCenter.h"
#include "SnatchUserPageTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UI/SnatchTreasure/QnNestedScrollNotifications.h"
#include "UI/SnatchTreasure/ZUVSnatchRecordController.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordController.h"

namespace snatch_user_page_tests {

namespace Notices = QnNestedScroll;

// Every nested-scroll notice, with its sender.
struct NoticeLog {
    // The info is kept as JSON so that a whole notice can be compared at once, including the
    // difference between the text "1" and the number 1.
    struct Notice {
        std::string name;
        NSObjectPtr sender;
        Json info;
    };
    // Only notices posted after construction are logged, so tests create the log after open() to
    // leave out whatever opening posts. The observers are not tied to a sender, so notices from
    // all pages arrive here.
    NoticeLog() {
        for (const char* name : {Notices::kGoTopNotification, Notices::kLeaveTopNotification,
                                 Notices::kHorizonSlipNotification}) {
            NSNotificationCenter::defaultCenter()->addObserver(this, name, [this](const auto& notification) {
                Json info = Json::object();
                for (const auto& [key, value] : notification->userInfo()) info[key] = value.json();
                notices.push_back({notification->name(), notification->object(), info});
            });
        }
    }
    // The callbacks hold a pointer to this log, so they have to be removed before it goes away.
    ~NoticeLog() { NSNotificationCenter::defaultCenter()->removeObserver(this); }
    std::vector<Notice> named(const std::string& name) const {
        std::vector<Notice> found;
        for (const auto& notice : notices)
            if (notice.name == name) found.push_back(notice);
        return found;
    }
    std::vector<Notice> notices;
};

// Twelve running records make the first child's list long enough to scroll on after the header has
// collapsed. The replies must be set before open(), which is left to each test.
class SnatchUserCouplingTest : public SnatchUserPageTest {
protected:
    void SetUp() override {
        SnatchUserPageTest::SetUp();
        server.replyJson("GET", kSnatchPath, snatchReply(12, 0));
        server.replyJson("GET", kWinPath, winReply(0, 3));
    }
    double outerY() const { return page->tableView()->contentOffset().y; }
    double childY(std::size_t index) const { return child(index)->tableView()->contentOffset().y; }
    // A slow drag without a fling, then the content comes to rest.
    void slowDrag(CGPoint from, CGPoint to) {
        finger.drag(from, to, 0.6, 30, 0.3);
        // The checks read resting offsets, so the clock runs on until any movement left after the
        // drag has ended.
        advance(3);
    }

    Finger finger;
};

// Three drags follow one hand-over in each direction. The page and its children keep a canScroll
// flag each, and the notices flip them: going to the top locks the page and frees the children,
// and leaving it frees the page again.
TEST_F(SnatchUserCouplingTest, OneDragCollapsesTheHeaderThenMovesTheChildAndTheChildHandsThePageBackAtItsTop) {
    open();
    NoticeLog log;
    // Without enough content the child couldn't take up the rest of the first drag, and the later
    // offsets would mean nothing.
    ASSERT_GT(child(0)->tableView()->contentSize().height, 1000);

    // Up: the outer table to 96, the rest of the same drag to the child.
    slowDrag({187, 560}, {187, 260});
    EXPECT_DOUBLE_EQ(outerY(), 96);
    EXPECT_TRUE(page->isTopIsCanNotMoveTabView);
    EXPECT_FALSE(page->canScroll);
    auto goTop = log.named(Notices::kGoTopNotification);
    ASSERT_FALSE(goTop.empty());
    EXPECT_EQ(goTop.front().sender, page) << "the page is the sender";
    // The flag travels as the text "1" and not as a number; another test below shows that a number
    // is ignored.
    EXPECT_EQ(goTop.front().info, Json({{"canScroll", "1"}}));
    EXPECT_TRUE(child(0)->canScroll);
    EXPECT_TRUE(child(2)->canScroll) << "every child of the page hears it";
    EXPECT_GT(childY(0), 100) << "the child took over the same drag";
    EXPECT_EQ(page->currentController(), child(0));
    EXPECT_FALSE(child(0)->canRefresh);

    // Down while the child has rows above: the child moves, the page stays collapsed.
    const double before = childY(0);
    slowDrag({187, 300}, {187, 400});
    // The content follows the finger down by about 100. The margin is there because a pan doesn't
    // turn every point of finger travel into scrolling.
    EXPECT_NEAR(childY(0), before - 100, 15);
    EXPECT_DOUBLE_EQ(outerY(), 96);
    EXPECT_TRUE(log.named(Notices::kLeaveTopNotification).empty());

    // Down past the child's top: it hands the page back, the same pan opens the page.
    slowDrag({187, 250}, {187, 600});
    auto leave = log.named(Notices::kLeaveTopNotification);
    ASSERT_FALSE(leave.empty());
    EXPECT_EQ(leave.front().sender, page);
    EXPECT_EQ(leave.front().info, Json({{"canScroll", "1"}}));
    EXPECT_DOUBLE_EQ(childY(0), 0);
    EXPECT_DOUBLE_EQ(outerY(), 0) << "handed back, the outer table does not bounce below its top";
    EXPECT_TRUE(page->canScroll);
    EXPECT_FALSE(page->isTopIsCanNotMoveTabView);
    EXPECT_TRUE(child(0)->canRefresh) << "at the page's top the next pull refreshes the child";
}

// The flag is set by hand once the page has collapsed. The child then gets pulled well past its
// top, yet the page may not open while the child's first refresh is outstanding.
TEST_F(SnatchUserCouplingTest, AChildWhoseFirstRefreshHasNotBegunNeverHandsThePageBack) {
    open();
    slowDrag({187, 560}, {187, 360});
    ASSERT_DOUBLE_EQ(outerY(), 96);
    child(0)->isFirstLoad = true;
    NoticeLog log;
    slowDrag({187, 300}, {187, 650});
    EXPECT_TRUE(log.named(Notices::kLeaveTopNotification).empty());
    EXPECT_DOUBLE_EQ(outerY(), 96) << "the page stays collapsed";
    EXPECT_FALSE(page->canScroll);
}

// The outer table must not scroll vertically while the pager moves sideways. It is switched off
// when the swipe begins and on again when the pager rests, which can happen in two ways: after
// coasting, or at once when the finger lifts.
TEST_F(SnatchUserCouplingTest, SwipingThePagerSwitchesTheOuterTableOffUntilThePagerRests) {
    open();
    NoticeLog log;
    // Coasting to the next page.
    finger.down({300, 500});
    finger.moveTo({200, 505}, 0.2, 10);
    EXPECT_FALSE(page->tableView()->isScrollEnabled());
    finger.up();
    EXPECT_FALSE(page->tableView()->isScrollEnabled()) << "still coasting";
    advance(3);
    EXPECT_TRUE(page->tableView()->isScrollEnabled());
    // One notice switches off with 0 and one switches on with 1. More may be posted in between, so
    // only the first and last are checked. These values are numbers, unlike the text used for
    // canScroll.
    ASSERT_GE(log.named(Notices::kHorizonSlipNotification).size(), 2u);
    EXPECT_EQ(log.named(Notices::kHorizonSlipNotification).front().info, Json({{"slippingState", 0}}));
    EXPECT_EQ(log.named(Notices::kHorizonSlipNotification).back().info, Json({{"slippingState", 1}}));
    EXPECT_EQ(log.named(Notices::kHorizonSlipNotification).back().sender, page);

    // Resting exactly on a page edge when lifted: no deceleration, and the outer table scrolls again.
    const double x = page->scrollContainer()->contentOffset().x;
    finger.down({360, 500});
    finger.moveTo({360 - 375, 500}, 0.6, 30);
    // Holding the finger still lets its speed die away, so lifting it starts no coasting. The
    // checks after finger.up() then run without moving the clock.
    advance(0.3);
    EXPECT_FALSE(page->tableView()->isScrollEnabled());
    finger.up();
    EXPECT_DOUBLE_EQ(page->scrollContainer()->contentOffset().x, x + 375);
    EXPECT_FALSE(page->scrollContainer()->isDecelerating());
    EXPECT_TRUE(page->tableView()->isScrollEnabled());
}

// Only the child on screen may refresh, and only while the outer table is at its very top. After a
// tab change that right has to pass to the new child and be withdrawn from the old one.
TEST_F(SnatchUserCouplingTest, ATabChangeMovesTheOuterOffsetToTheChildOnScreen) {
    open();
    // There is no current child before the first drag, so a short one of 40 points sets it without
    // collapsing the header, which takes 96.
    slowDrag({187, 560}, {187, 520});
    ASSERT_EQ(page->currentController(), child(0));
    page->segTitleView()->buttonItems().at(2)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_DOUBLE_EQ(page->scrollContainer()->contentOffset().x, 750);
    EXPECT_EQ(page->currentController(), child(2));
    EXPECT_FALSE(child(0)->canRefresh) << "a child off screen may not refresh";
    EXPECT_FALSE(child(1)->canRefresh);
    // Offset 50 takes the right to refresh away and offset 0 gives it back, but to child 2 alone.
    page->tableView()->setContentOffset({0, 50});
    EXPECT_FALSE(child(2)->canRefresh);
    page->tableView()->setContentOffset({0, 0});
    EXPECT_TRUE(child(2)->canRefresh);
    EXPECT_FALSE(child(0)->canRefresh);
}

// All pages post through the same notification center, so a page must act only on notices that
// name itself as sender. The lower page stays alive in the navigation stack and would otherwise
// scroll along with the upper one.
TEST_F(SnatchUserCouplingTest, StackedPagesDoNotChangeEachOthersScrolling) {
    auto below = open(40001);
    auto top = open(40002);
    ASSERT_NE(below, top);
    slowDrag({187, 560}, {187, 260});
    ASSERT_TRUE(top->isTopIsCanNotMoveTabView);
    EXPECT_TRUE(top->conrollersArray()[0]->canScroll);
    EXPECT_FALSE(below->conrollersArray()[0]->canScroll) << "the page below heard nothing";
    EXPECT_FALSE(below->isTopIsCanNotMoveTabView);

    finger.down({300, 500});
    finger.moveTo({200, 505}, 0.2, 10);
    EXPECT_FALSE(top->tableView()->isScrollEnabled());
    EXPECT_TRUE(below->tableView()->isScrollEnabled());
    finger.up();
    advance(3);

    // Notices from another sender, or with odd values, change nothing.
    auto center = NSNotificationCenter::defaultCenter();
    // The drag above left canScroll false on the upper page. Each of these four notices has one
    // thing wrong: another sender, no sender, a number in place of text, or a text other than "1".
    center->postNotificationName(Notices::kLeaveTopNotification, below, {{"canScroll", "1"}});
    center->postNotificationName(Notices::kLeaveTopNotification, nullptr, {{"canScroll", "1"}});
    center->postNotificationName(Notices::kLeaveTopNotification, top, {{"canScroll", 1}});
    center->postNotificationName(Notices::kLeaveTopNotification, top, {{"canScroll", "yes"}});
    EXPECT_FALSE(top->canScroll);
    // The horizontal notice has the opposite rule for its value: the text "0" is ignored, as is a
    // number 0 that comes from the other page.
    center->postNotificationName(Notices::kHorizonSlipNotification, top, {{"slippingState", "0"}});
    center->postNotificationName(Notices::kHorizonSlipNotification, below, {{"slippingState", 0}});
    EXPECT_TRUE(top->tableView()->isScrollEnabled());
    center->postNotificationName(Notices::kGoTopNotification, top, {{"canScroll", "1"}});
    EXPECT_FALSE(below->conrollersArray()[2]->canScroll);
    // The same notice with the right sender and text does work, which proves that the earlier ones
    // were refused and not merely lost. The "0" after it locks the page again.
    center->postNotificationName(Notices::kLeaveTopNotification, top, {{"canScroll", "1"}});
    EXPECT_TRUE(top->canScroll);
    center->postNotificationName(Notices::kLeaveTopNotification, top, {{"canScroll", "0"}});
    EXPECT_FALSE(top->canScroll);
}

// --- The page

class SnatchUserPageLookTest : public SnatchUserPageTest {};

// All tabs are created and their requests sent while the page opens, so the wins are asked for
// although their tab is the third and not yet seen.
TEST_F(SnatchUserPageLookTest, OpeningAsksForThePersonsRecordsAndShowsTheHeaderAndTabs) {
    server.replyJson("GET", kSnatchPath, snatchReply(1, 1));
    server.replyJson("GET", kWinPath, winReply(0, 1));
    open();
    for (const char* path : {kSnatchPath, kWinPath}) {
        SCOPED_TRACE(path);
        auto queries = queriesTo(path);
        ASSERT_EQ(queries.size(), 1u) << "sent once, before any tab is shown";
        EXPECT_EQ(queryValue(queries[0], "uid"), std::to_string(kPerson));
        EXPECT_EQ(queryValue(queries[0], "token"), "tok-501");
    }
    ASSERT_EQ(page->conrollersArray().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVSnatchRecordController>(child(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVWinPrizeRecordController>(child(2)));
    EXPECT_EQ(page->scrollContainer()->contentSize().width, 375 * 3);
    EXPECT_EQ(child(1)->view()->frame(), CGRectMake(375, 0, 375, 667 - 108));
    EXPECT_EQ(page->tableHeaderViewContainer()->frame().size.height, 204);
    // The header of 204 collapses by 96 and leaves 108, which is exactly what the child's view
    // gives up from the screen height of 667.
    EXPECT_EQ(page->maxScrollOffsetY, 96);
    EXPECT_FALSE(page->currentController()) << "none before the first drag";

    EXPECT_EQ(page->tableHeaderView()->nickLabel()->text(), "小明");
    ASSERT_TRUE(page->tableHeaderView()->headIconView()->image());
    EXPECT_EQ(page->tableHeaderView()->headIconView()->image()->name(), "placeholder_head") << "no head: the placeholder";
    EXPECT_EQ(page->segTitleView()->items(), (std::vector<std::string>{"夺宝记录", "打赏记录", "中奖纪录"}));
    EXPECT_EQ(page->segTitleView()->selectIndex(), 0);

    // The bar: clear with no title at the top, half at 48, the nickname above 90, opaque from 96.
    auto bar = page->customNavBar();
    auto title = std::dynamic_pointer_cast<UILabel>(bar->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "小明");
    EXPECT_DOUBLE_EQ(bar->navMaskView->alpha(), 0);
    EXPECT_DOUBLE_EQ(title->textColor()->alpha(), 0);
    // Setting the offset directly runs the same fade as a drag would. The bar's opacity is the
    // offset divided by 96, so 48 gives 0.5, while the title doesn't fade but jumps from 0 to 1
    // once the offset is above 90.
    page->tableView()->setContentOffset({0, 48});
    EXPECT_DOUBLE_EQ(bar->navMaskView->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(title->textColor()->alpha(), 0);
    page->tableView()->setContentOffset({0, 90});
    EXPECT_DOUBLE_EQ(title->textColor()->alpha(), 0);
    page->tableView()->setContentOffset({0, 91});
    EXPECT_DOUBLE_EQ(title->textColor()->alpha(), 1);
    page->tableView()->setContentOffset({0, 120});
    EXPECT_DOUBLE_EQ(bar->navMaskView->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->tableView()->contentOffset().y, 96) << "held at the collapse";

    // The selected tab again does nothing; another tab pages with animation.
    auto tabs = page->segTitleView()->buttonItems();
    tabs.at(0)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_DOUBLE_EQ(page->scrollContainer()->contentOffset().x, 0);
    tabs.at(2)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.1);
    // A value strictly between the two pages proves that the change is animated; a jump would
    // already stand at 750.
    const double midway = page->scrollContainer()->contentOffset().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 750);
    advance(1);
    EXPECT_DOUBLE_EQ(page->scrollContainer()->contentOffset().x, 750);
    EXPECT_EQ(page->segTitleView()->selectIndex(), 2);

    // The bar's back button pops the page.
    page->goBack();
    advance(1);
    EXPECT_NE(navigation->topViewController(), page);
}

// Positions are converted to window coordinates, so the checks hold however deep the row is nested
// and whatever insets its parents add.
TEST_F(SnatchUserPageLookTest, TheTabRowIsCentredOnTheScreenAndItsHairlineSpansItEdgeToEdge) {
    open();
    auto titles = page->segTitleView();
    const CGRect row = titles->convertRectToView(titles->bounds(), window);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(row), 375.0 / 2);
    // The hairline: the one thin view of the row that is not the underline.
    UIViewPtr hairline;
    for (const auto& subview : titles->subviews())
        if (subview != titles->moveLine() && subview->frame().size.height == 0.5) hairline = subview;
    ASSERT_TRUE(hairline);
    const CGRect line = hairline->convertRectToView(hairline->bounds(), window);
    EXPECT_DOUBLE_EQ(line.origin.x, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(line), 375);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(line), CGRectGetMaxY(row)) << "along the row's bottom";
}

// The page is opened by hand here, because the person lacks a uid and the tab to start on has to
// be set before the push.
TEST_F(SnatchUserPageLookTest, APersonWithoutUidAsksForUidZeroAndAShowCheckRowIs44Shorter) {
    auto person = ZUVPrizeWinner::recordFromDictionary(Json{{"nick", "无名"}});
    ASSERT_TRUE(person);
    auto opened = ZUVSnatchTreaureUserController::create();
    opened->setSnatchUserInfo(person);
    opened->selectIndex = 7;
    navigation->pushViewController(opened, false);
    runUntilIdle();
    // The page is stored as open() would do it, so that releasePages() lets go of it at the end.
    page = opened;
    EXPECT_EQ(queryValue(queriesTo(kWinPath).at(0), "uid"), "0");
    EXPECT_EQ(page->segTitleView()->selectIndex(), 2) << "an index past the tabs opens the last";
    const NSIndexPath row = NSIndexPath::indexPathForRow(0, 0);
    // The row is 667 - 64 = 603 high by default and 667 - 108 = 559 with the flag on. The height
    // is worked out at each call, so the change shows without reloading the table.
    EXPECT_DOUBLE_EQ(page->heightForRowAtIndexPath(page->tableView(), row), 667 - 64);
    ZUVLoginToken::setShowCheckFlag(true);
    EXPECT_DOUBLE_EQ(page->heightForRowAtIndexPath(page->tableView(), row), 667 - 108);
    // The flag is static and outlives this test, so it is switched off again for the ones that
    // follow.
    ZUVLoginToken::setShowCheckFlag(false);
}

}  // namespace snatch_user_page_tests
