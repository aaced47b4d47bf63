/*
 * Drives the refresh header and both footers with a simulated finger and a stepped clock, then
 * checks states, insets, offsets and sent actions. The fixture puts a scroll view in a key window;
 * a test attaches a component with setHeader or setFooter, drags, lifts the finger and moves the
 * clock on so that slides can finish. The recorder is the end of that path: its counts show how
 * often a refresh really sent its action. The auto footer is tested on a table instead, since it
 * has to follow rows that grow.
 */
#include <memory>
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Finger.h"
#include "RefreshAutoFooter.h"
#include "RefreshBackFooter.h"
#include "RefreshHeader.h"
#include "UIKitTest.h"
#include "UIScrollView+Refresh.h"
#include "UITableView.h"
#include "UIWindow.h"

using namespace UIScrollView_Refresh;

namespace {

// A header that writes down every state it is told, the first one while it is made.
class StateLogHeader : public RefreshHeader {
public:
    // Repeats are kept too, so comparing the whole list also shows that no state was set twice in
    // a row.
    std::vector<RefreshState> states;
    // The first Idle can be logged only if it is set after construction, since a virtual call from
    // a base constructor would not reach this override. The base runs first, so a state set from
    // inside it would be logged ahead of the outer one.
    void setState(RefreshState state) override {
        RefreshHeader::setState(state);
        states.push_back(state);
    }
};

// Rows of 44 pt, as many as `rows` says.
class PullRefreshRows : public UITableViewDataSource {
public:
    int64_t rows = 30;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override { return rows; }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table, NSIndexPath path) override {
        // Dequeuing by index path needs a class registered for "row" beforehand; the auto footer
        // test does that before it sets the data source.
        return table->dequeueReusableCellWithIdentifierForIndexPath("row", path);
    }
};

class PullToRefreshTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        scrollView = UIScrollView::create(CGRectMake(0, 0, 375, 667));
        // 2000 pt of content in a 667 pt view makes 1333 the largest offset without insets.
        scrollView->setContentSize({375, 2000});
        window->addSubview(scrollView);
        recorder = ActionRecorder::create();
    }

    // Finger down, then a slow move of `distance` points down (negative: up), still held.
    void pull(double distance, CGPoint from = {200, 150}) {
        // The finger is still down on return, so a test can read the state in mid-pull; it has to
        // lift the finger before pulling again.
        finger.down(from);
        finger.moveTo({from.x, from.y + distance}, 0.3, 10);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<ActionRecorder> recorder;
    Finger finger;
};

TEST_F(PullToRefreshTest, APullPastTheHeaderRefreshesOnceHoldsTheInsetAndEndingSlidesItAway) {
    auto header = RefreshComponent::withRefreshingTarget<StateLogHeader>(recorder, "loadNew");
    setHeader(*scrollView, header);
    runUntilIdle();
    EXPECT_EQ(header->states, (std::vector<RefreshState>{RefreshStateIdle})) << "idle once while made";
    EXPECT_EQ(header->frame(), CGRectMake(0, -54, 375, 54)) << "just above the content, as wide as the list";

    pull(100);  // the content follows half the finger past the top: 50 pt
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -50);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_NEAR(header->pullingPercent(), 50.0 / 54, 1e-9);
    // Now 200 pt below its start, the finger has brought the content 100 pt past the top, beyond
    // the header's 54, so the state turns to pulling.
    finger.moveTo({200, 350}, 0.2, 10);
    EXPECT_EQ(header->state(), RefreshStatePulling);
    EXPECT_NEAR(header->pullingPercent(), 100.0 / 54, 1e-9);
    finger.up();
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    // The inset is there as soon as the finger lifts; the offset is read two seconds later, when
    // the slide from -100 to -54 is over.
    EXPECT_EQ(scrollView->contentInset().top, 54);
    advance(2);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -54) << "the content rests under the header";
    EXPECT_EQ(recorder->count("loadNew"), 1u);
    EXPECT_EQ(recorder->calls[0].sender, header);

    // Pulling again while it refreshes starts nothing more.
    pull(150);
    finger.up();
    advance(2);
    EXPECT_EQ(recorder->count("loadNew"), 1u);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -54);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(scrollView->contentInset().top, 0) << "the inset comes back at once";
    // 0.15 s falls within the slide. Only bounds are checked, so the test does not depend on the
    // animation's curve.
    advance(0.15);
    double halfway = scrollView->contentOffset().y;
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -54) << "the content slides up over the header";
    EXPECT_GT(header->pullingPercent(), 0);
    EXPECT_LT(header->pullingPercent(), 1) << "the pull fraction follows the slide";
    advance(1);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(header->pullingPercent(), 0);
    // Four entries for two pulls: the one made during the refresh added no state.
    EXPECT_EQ(header->states, (std::vector<RefreshState>{RefreshStateIdle, RefreshStatePulling, RefreshStateRefreshing,
                                                         RefreshStateIdle}));
}

TEST_F(PullToRefreshTest, APullShortOfTheHeaderOrPulledBackBeforeLettingGoStaysIdle) {
    auto header = RefreshComponent::withRefreshingTarget<StateLogHeader>(recorder, "loadNew");
    setHeader(*scrollView, header);
    // 100 pt of finger move the content 50 pt, 4 short of the header's 54, so letting go starts
    // nothing.
    pull(100);
    finger.up();
    advance(2);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);

    pull(200);
    EXPECT_EQ(header->state(), RefreshStatePulling);
    // At 250 the finger is still 100 pt below its start, which leaves the content 50 pt past the
    // top: under 54 again, so the header is idle before the finger lifts.
    finger.moveTo({200, 250}, 0.2, 10);  // back to the top
    EXPECT_EQ(header->state(), RefreshStateIdle);
    finger.up();
    advance(2);
    EXPECT_EQ(recorder->count("loadNew"), 0u);
    EXPECT_EQ(scrollView->contentInset().top, 0);
    EXPECT_EQ(header->states, (std::vector<RefreshState>{RefreshStateIdle, RefreshStatePulling, RefreshStateIdle}));
}

TEST_F(PullToRefreshTest, BeginningARefreshBringsTheHeaderIntoSightAndWaitsForAWindow) {
    auto header = RefreshComponent::withRefreshingTarget<RefreshHeader>(recorder, "loadNew");
    int blockRuns = 0;
    // The check needs loadNew to be uncounted, so it would also fail if the block ran again in the
    // last part of the test, where the count is already 1.
    header->refreshingBlock = [&] {
        ++blockRuns;
        EXPECT_EQ(recorder->count("loadNew"), 0u) << "the block runs before the action";
    };
    setHeader(*scrollView, header);
    header->beginRefreshing();
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(scrollView->contentInset().top, 54);
    advance(1);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -54);
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(recorder->count("loadNew"), 1u);

    // Off screen it waits: will refresh, then refreshing once it is in a window.
    auto list = UIScrollView::create(CGRectMake(0, 0, 375, 667));
    list->setContentSize({375, 2000});
    auto waiting = RefreshComponent::withRefreshingTarget<RefreshHeader>(recorder, "loadOther");
    setHeader(*list, waiting);
    waiting->beginRefreshing();
    EXPECT_EQ(waiting->state(), RefreshStateWillRefresh);
    advance(1);
    EXPECT_EQ(recorder->count("loadOther"), 0u);
    // Entering the window is what starts the waiting refresh; the state has changed by the time
    // this call returns.
    window->addSubview(list);
    EXPECT_EQ(waiting->state(), RefreshStateRefreshing);
    advance(1);
    EXPECT_EQ(recorder->count("loadOther"), 1u);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -54);

    // Ended before the action went out: nothing is sent.
    header->endRefreshing();
    advance(1);
    // The clock does not move between these two calls, so the action and the slide to -54 are
    // still pending when the refresh ends.
    header->beginRefreshing();
    header->endRefreshing();
    advance(1);
    EXPECT_EQ(recorder->count("loadNew"), 1u);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0) << "the slide toward the header stops when the refresh ends at once";
    EXPECT_EQ(scrollView->contentInset().top, 0);
}

TEST_F(PullToRefreshTest, TheBackFooterLoadsWhenPulledUpPastTheEndAndHoldsTheBottomInset) {
    auto footer = RefreshComponent::withRefreshingTarget<RefreshBackFooter>(recorder, "loadMore");
    setFooter(*scrollView, footer);
    runUntilIdle();
    EXPECT_EQ(footer->frame(), CGRectMake(0, 2000, 375, 44));
    scrollView->setContentOffset({0, 2000 - 667});

    pull(-60, {200, 500});  // 30 pt past the end: not yet
    finger.up();
    // Lets the content spring back to 1333, where the next pull has to start for its 75 pt to
    // hold.
    advance(2);
    EXPECT_EQ(recorder->count("loadMore"), 0u);

    pull(-150, {200, 500});  // 75 pt past the end
    EXPECT_EQ(footer->state(), RefreshStatePulling);
    finger.up();
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    EXPECT_EQ(scrollView->contentInset().bottom, 44);
    advance(2);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 2000 - 667 + 44) << "the footer stays in sight";
    EXPECT_EQ(recorder->count("loadMore"), 1u);

    // Ends the refresh and leaves the footer deaf to pulls until resetNoMoreData. The inset goes
    // at once, while the content gets time to slide the 44 pt back.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(scrollView->contentInset().bottom, 0);
    advance(2);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 2000 - 667);
    pull(-150, {200, 500});
    EXPECT_EQ(footer->state(), RefreshStateNoMoreData) << "no more data: a pull changes nothing";
    finger.up();
    advance(2);
    EXPECT_EQ(recorder->count("loadMore"), 1u);

    footer->resetNoMoreData();
    pull(-150, {200, 500});
    finger.up();
    advance(2);
    EXPECT_EQ(recorder->count("loadMore"), 2u);
}

TEST_F(PullToRefreshTest, TheAutoFooterLoadsNearTheEndOfATableOnceAndNeverWithNoMoreData) {
    auto rows = std::make_shared<PullRefreshRows>();
    auto table = UITableView::create(CGRectMake(0, 0, 375, 667));
    table->registerClassForCellReuseIdentifier<UITableViewCell>("row");
    table->setDataSource(rows);
    window->addSubview(table);
    table->reloadData();
    runUntilIdle();
    // 30 rows of 44 pt make 1320. The offsets below are reckoned from this, so the test stops here
    // if the rows have another height.
    ASSERT_DOUBLE_EQ(table->contentSize().height, 30 * 44);
    auto footer = RefreshComponent::withRefreshingTarget<RefreshAutoFooter>(recorder, "loadMore");
    setFooter(*table, footer);
    runUntilIdle();
    // The back footer adds its inset for the refresh; this one has it from being attached until it
    // is taken off.
    EXPECT_EQ(table->contentInset().bottom, 44) << "room for the footer under the content";
    EXPECT_EQ(footer->frame(), CGRectMake(0, 30 * 44, 375, 44));
    const double end = 30 * 44 + 44 - 667;  // the largest offset

    // Dragged (and rested) until 30 of the footer's 44 pt are in sight: not yet.
    table->setContentOffset({0, end - 100});
    // From 597, a drag of 86 pt reaches 683, which is 14 short of the end at 697. The rest before
    // lifting keeps a fling from carrying the list further.
    finger.drag({200, 500}, {200, 414}, 0.3, 10, 0.3);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, end - 14);
    advance(1);
    EXPECT_EQ(footer->state(), RefreshStateIdle);
    finger.drag({200, 500}, {200, 486}, 0.3, 10, 0.3);  // all of it
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    advance(1);
    EXPECT_EQ(recorder->count("loadMore"), 1u);
    finger.drag({200, 500}, {200, 300}, 0.2, 10);  // on against the end while loading
    advance(2);
    EXPECT_EQ(recorder->count("loadMore"), 1u);

    // The page came in: the footer moves under the new rows and loads again at their end.
    rows->rows = 60;
    table->reloadData();
    footer->endRefreshing();
    runUntilIdle();
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, 60 * 44);
    finger.drag({200, 600}, {200, 100}, 0.1, 10);  // a fling to the end
    advance(6);
    EXPECT_EQ(recorder->count("loadMore"), 2u);

    footer->endRefreshingWithNoMoreData();
    // The end is now at 2640 + 44 - 667 = 2017, so the fling has to carry the list there by
    // itself.
    table->setContentOffset({0, 1000});
    finger.drag({200, 600}, {200, 100}, 0.1, 10);
    advance(6);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 60 * 44 + 44 - 667);
    EXPECT_EQ(recorder->count("loadMore"), 2u) << "no more data: the end starts nothing";
    EXPECT_EQ(footer->state(), RefreshStateNoMoreData);

    // The trigger fraction: half the footer in sight is enough at 0.5.
    footer->resetNoMoreData();
    footer->triggerAutomaticallyRefreshPercent = 0.5;
    table->setContentOffset({0, 60 * 44 + 44 - 667 - 100});
    // 1917 plus 80 is 1997, 20 short of the end, so 24 of 44 pt show: more than the 22 that a
    // fraction of 0.5 asks for.
    finger.drag({200, 500}, {200, 420}, 0.3, 10, 0.3);  // 24 pt of the footer
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    advance(1);
    EXPECT_EQ(recorder->count("loadMore"), 3u);

    setFooter(*table, nullptr);
    EXPECT_EQ(table->contentInset().bottom, 0) << "taking the footer off gives its room back";
    EXPECT_EQ(footer->superview(), nullptr);
}

TEST_F(PullToRefreshTest, ASlotHoldsOneViewAtTheBackAndReplacingItTakesTheOldOneOff) {
    auto content = UIView::create(CGRectMake(0, 0, 375, 100));
    scrollView->addSubview(content);
    // Named first and second because a local called header would hide the function header() used
    // below.
    auto first = RefreshComponent::withRefreshingTarget<RefreshHeader>(recorder, "a");
    setHeader(*scrollView, first);
    // The content was added earlier, yet the header is first among the subviews and so lies behind
    // it.
    EXPECT_EQ(scrollView->subviews().front(), first);
    EXPECT_EQ(header(*scrollView), first);
    setHeader(*scrollView, first);
    EXPECT_EQ(first->superview(), scrollView) << "the same view again changes nothing";

    auto second = RefreshComponent::withRefreshingTarget<RefreshHeader>(recorder, "b");
    setHeader(*scrollView, second);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(scrollView->subviews().front(), second);
    EXPECT_EQ(footer(*scrollView), nullptr);

    // The old header no longer follows this scroll view.
    pull(200);
    EXPECT_EQ(first->state(), RefreshStateIdle);
    finger.up();
    advance(2);
    EXPECT_EQ(recorder->count("a"), 0u);
    EXPECT_EQ(recorder->count("b"), 1u);

    setHeader(*scrollView, nullptr);
    EXPECT_EQ(header(*scrollView), nullptr);
    EXPECT_EQ(second->superview(), nullptr);
}

}  // namespace
