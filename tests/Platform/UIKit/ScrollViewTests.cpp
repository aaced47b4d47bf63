#include <memory>
#include <string>
#include <vector>

#include "Finger.h"
#include "GeometryValues.h"
#include "NSTimer.h"
#include "ScrollDelegateLog.h"
#include "UIKitTest.h"
#include "UIScrollView.h"
#include "UIWindow.h"

namespace {

using Events = std::vector<std::string>;

// A scroll view whose pan runs together with any other gesture (nested lists).
class SimultaneousScrollView : public UIScrollView {
public:
    static std::shared_ptr<SimultaneousScrollView> create(CGRect frame) {
        return createObject<SimultaneousScrollView>([&](SimultaneousScrollView& v) { return v.initWithFrame(frame); });
    }
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>&,
                                                            const std::shared_ptr<UIGestureRecognizer>&) override {
        return true;
    }
};

class ScrollContentTapLog : public UIView {
public:
    static std::shared_ptr<ScrollContentTapLog> create(CGRect frame) {
        return createObject<ScrollContentTapLog>([&](ScrollContentTapLog& v) { return v.initWithFrame(frame); });
    }
    void touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { ++taps; }
    int taps = 0;
};

class ScrollViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        scrollView = UIScrollView::create(CGRectMake(0, 0, 375, 667));
        scrollView->setContentSize({375, 3000});
        window->addSubview(scrollView);
        log = std::make_shared<ScrollDelegateLog>();
        scrollView->setDelegate(log);
    }

    // Lets the content come to rest.
    void settle() { advance(5); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<ScrollDelegateLog> log;
    Finger finger;
};

TEST_F(ScrollViewTest, AFlingTellsTheDelegateInThePhonesOrderAndCoastsToTheProjectedOffset) {
    finger.drag({200, 500}, {200, 300}, 0.2, 10);  // 1000 points per second upwards
    EXPECT_TRUE(scrollView->isDecelerating());
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_NEAR(log->lastVelocity.y, 1, 1e-6) << "points per millisecond, in the content's direction";
    // 200 dragged, then 1 * 0.998 / 0.002 = 499 coasting.
    EXPECT_NEAR(log->lastTarget.y, 699, 1e-6);
    settle();
    EXPECT_EQ(log->folded(), (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging decelerate",
                                     "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
    EXPECT_NEAR(scrollView->contentOffset().y, 699, 1e-6);
    EXPECT_FALSE(scrollView->isDecelerating());
}

TEST_F(ScrollViewTest, ARestedReleaseDoesNotDecelerateAndTheDelegateMayMoveTheRestingPlace) {
    finger.drag({200, 500}, {200, 300}, 0.2, 10, 0.3);
    EXPECT_EQ(log->folded(), (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 200) << "the content follows the finger exactly";

    log->events.clear();
    log->onWillEndDragging = [](CGPoint& target) { target.y = 1000; };
    finger.drag({200, 500}, {200, 300}, 0.2, 10, 0.3);
    settle();
    EXPECT_EQ(log->folded(), (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging decelerate",
                                     "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 1000);
}

TEST_F(ScrollViewTest, AFlingComesToRestAtTheEndOfTheContent) {
    scrollView->setContentOffset({0, 2200});
    finger.drag({200, 600}, {200, 300}, 0.1, 10);
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 3000 - 667);
}

TEST_F(ScrollViewTest, PullingPastTheTopRubberBandsAndBouncesBack) {
    finger.down({200, 100});
    finger.moveTo({200, 300}, 0.2, 10);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -100) << "past the edge the content moves half as far as the finger";
    finger.up();
    EXPECT_EQ(log->events.back(), "willBeginDecelerating") << "a release out of range settles back";
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    EXPECT_EQ(log->events.back(), "didEndDecelerating");

    scrollView->bounces = false;
    finger.down({200, 100});
    finger.moveTo({200, 300}, 0.2, 10);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    finger.up();
}

TEST_F(ScrollViewTest, PagingRestsOnThePageTheReleaseChooses) {
    scrollView->setContentSize({375 * 5, 667});
    scrollView->setPagingEnabled(true);
    struct Case {
        double distance;  // leftwards
        double hold;
        double page;
    } cases[] = {
        {100, 0, 1},    // a short flick goes on to the next page
        {100, 0.3, 1},  // a short rested drag falls back to where it was
        {250, 0.3, 2},  // dragged past half a page and rested: the next page
        {-100, 0, 1},   // flicked back
    };
    for (const auto& c : cases) {
        log->events.clear();
        finger.drag({300, 300}, {300 - c.distance, 300}, 0.1, 10, c.hold);
        settle();
        EXPECT_DOUBLE_EQ(scrollView->contentOffset().x, c.page * 375) << "drag of " << c.distance;
        EXPECT_DOUBLE_EQ(log->lastTarget.x, c.page * 375) << "the delegate hears the page as the resting place";
        if (c.hold == 0) {
            EXPECT_EQ(log->folded(), (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging decelerate",
                                             "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
        }
    }
}

TEST_F(ScrollViewTest, DefaultModeTimersWaitFromTouchDownUntilTheContentRests) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.05, [&](const std::shared_ptr<NSTimer>&) { ++fired; }, true);
    finger.down({200, 500});
    EXPECT_EQ(NSRunLoop::mainRunLoop().currentMode(), RunLoopMode::Tracking);
    finger.moveTo({200, 300}, 0.2, 10);
    finger.up();
    EXPECT_TRUE(scrollView->isDecelerating());
    advance(1);
    EXPECT_EQ(fired, 0) << "nothing through the drag and the deceleration";
    EXPECT_EQ(NSRunLoop::mainRunLoop().currentMode(), RunLoopMode::Tracking);
    settle();
    EXPECT_EQ(NSRunLoop::mainRunLoop().currentMode(), RunLoopMode::Default);
    EXPECT_GT(fired, 0);
    int before = fired;
    advance(0.5);
    EXPECT_GE(fired, before + 9) << "and on schedule again afterwards";
    timer->invalidate();

    // A touch that never drags gives the mode back when it lifts.
    finger.tap({200, 300});
    EXPECT_EQ(NSRunLoop::mainRunLoop().currentMode(), RunLoopMode::Default);
}

TEST_F(ScrollViewTest, SettingTheOffsetInsideDidScrollCallsItAgainOnce) {
    std::vector<double> seen;
    log->onScroll = [&](const std::shared_ptr<UIScrollView>& view) {
        seen.push_back(view->contentOffset().y);
        if (view->contentOffset().y > 100) view->setContentOffset({0, 100});
    };
    scrollView->setContentOffset({0, 150});
    EXPECT_EQ(seen, (std::vector<double>{150, 100}));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 100);
    scrollView->setContentOffset({0, 100});
    EXPECT_EQ(seen.size(), 2u) << "an unchanged offset tells nobody";
}

TEST_F(ScrollViewTest, OneDragMovesAnOuterAndAnInnerListWithOffsetsClampedInDidScroll) {
    // The outer list docks at 200; until then the inner one is held at the
    // top, afterwards the outer one is held at the dock.
    auto outer = SimultaneousScrollView::create(CGRectMake(0, 0, 375, 667));
    outer->setContentSize({375, 867});
    window->addSubview(outer);
    auto inner = UIScrollView::create(CGRectMake(0, 200, 375, 667));
    inner->setContentSize({375, 2000});
    outer->addSubview(inner);
    bool innerUnlocked = false;
    auto outerLog = std::make_shared<ScrollDelegateLog>();
    auto innerLog = std::make_shared<ScrollDelegateLog>();
    outer->setDelegate(outerLog);
    inner->setDelegate(innerLog);
    outerLog->onScroll = [&](const std::shared_ptr<UIScrollView>& view) {
        if (view->contentOffset().y >= 200) {
            view->setContentOffset({0, 200});
            innerUnlocked = true;
        } else if (innerUnlocked) {
            view->setContentOffset({0, 200});
        }
    };
    innerLog->onScroll = [&](const std::shared_ptr<UIScrollView>& view) {
        if (!innerUnlocked || view->contentOffset().y <= 0) view->setContentOffset({0, 0});
    };

    finger.down({200, 600});
    finger.moveTo({200, 500}, 0.2, 10);
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 100);
    EXPECT_DOUBLE_EQ(inner->contentOffset().y, 0);
    finger.moveTo({200, 200}, 0.3, 15);
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 200) << "docked";
    EXPECT_TRUE(innerUnlocked);
    EXPECT_NEAR(inner->contentOffset().y, 200, 20) << "the rest of the same drag scrolls the inner list";
    double innerBefore = inner->contentOffset().y;
    finger.moveTo({200, 100}, 0.1, 5);
    EXPECT_DOUBLE_EQ(inner->contentOffset().y, innerBefore + 100) << "step for step with the finger";
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 200);
    finger.up();
    settle();
    EXPECT_EQ(innerLog->events.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, AVerticalDragInsideAHorizontalPagerMovesTheListAndAHorizontalOneThePager) {
    auto pager = UIScrollView::create(CGRectMake(0, 0, 375, 667));
    pager->setContentSize({375 * 3, 667});
    pager->setPagingEnabled(true);
    window->addSubview(pager);
    auto list = UIScrollView::create(CGRectMake(0, 0, 375, 667));
    list->setContentSize({375, 2000});
    pager->addSubview(list);

    finger.drag({200, 500}, {210, 300}, 0.3, 10, 0.2);
    EXPECT_GT(list->contentOffset().y, 150);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);

    finger.drag({300, 300}, {100, 310}, 0.2, 10);
    settle();
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 375);
}

TEST_F(ScrollViewTest, ATouchOnCoastingContentStopsItAndTheContentDoesNotSeeTheTap) {
    auto content = ScrollContentTapLog::create(CGRectMake(0, 0, 375, 3000));
    scrollView->addSubview(content);
    finger.tap({200, 300});
    EXPECT_EQ(content->taps, 1);

    finger.drag({200, 500}, {200, 300}, 0.2, 10);
    advance(0.2);
    double caught = scrollView->contentOffset().y;
    finger.tap({200, 300});
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_EQ(content->taps, 1) << "the touch that stopped the content was the scroll view's";
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, caught);
    EXPECT_EQ(log->count("didEndDecelerating"), 0u);
}

TEST_F(ScrollViewTest, AnimatedOffsetsEndWithTheirOwnCallAndTheStatusBarScrollsTheOnlyCandidateToTheTop) {
    scrollView->setContentInset(UIEdgeInsetsMake(64, 0, 0, 0));
    scrollView->setContentOffsetAnimated({0, 500}, true);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0) << "it moves over time";
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 500);
    EXPECT_EQ(log->folded(), (Events{"didScroll", "didEndScrollingAnimation"}));

    log->events.clear();
    scrollView->setContentOffsetAnimated({0, 800}, false);
    EXPECT_EQ(log->events, (Events{"didScroll"}));

    log->events.clear();
    Finger::tapStatusBar();
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, -64) << "the top is above the inset";
    EXPECT_EQ(log->folded(), (Events{"shouldScrollToTop", "didScroll", "didScrollToTop"}));

    scrollView->setContentOffset({0, 800});
    log->allowsScrollToTop = false;
    Finger::tapStatusBar();
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 800);

    log->allowsScrollToTop = true;
    auto second = UIScrollView::create(CGRectMake(0, 0, 375, 300));
    window->addSubview(second);
    Finger::tapStatusBar();
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 800) << "with two candidates on screen nobody scrolls";
}

TEST_F(ScrollViewTest, OffsetAndSizeAreObservable) {
    std::vector<KeyValueChange> changes;
    auto offsetObservation = scrollView->observeValueForKeyPath(
        "contentOffset", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld | NSKeyValueObservingOptionInitial,
        [&](const KeyValueChange& change) { changes.push_back(change); });
    auto sizeObservation = scrollView->observeValueForKeyPath(
        "contentSize", NSKeyValueObservingOptionNew, [&](const KeyValueChange& change) { changes.push_back(change); });
    scrollView->setContentOffset({0, 40});
    scrollView->setContentSize({375, 1000});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].isInitial);
    EXPECT_EQ(CGPointValue(changes[1].oldValue), CGPointZero);
    EXPECT_EQ(CGPointValue(changes[1].newValue), CGPointMake(0, 40));
    EXPECT_EQ(CGSizeValue(changes[2].newValue), CGSizeMake(375, 1000));
}

TEST_F(ScrollViewTest, IndicatorsShowWhileTheContentMovesUnlessSwitchedOff) {
    finger.down({200, 500});
    finger.moveTo({200, 300}, 0.2, 10);
    EXPECT_TRUE(scrollView->isShowingVerticalIndicator());
    EXPECT_FALSE(scrollView->isShowingHorizontalIndicator()) << "nothing to scroll across";
    EXPECT_TRUE(scrollView->subviews().empty()) << "indicators are no subviews";
    finger.up();
    settle();
    EXPECT_FALSE(scrollView->isShowingVerticalIndicator());

    scrollView->showsVerticalScrollIndicator = false;
    finger.down({200, 500});
    finger.moveTo({200, 300}, 0.2, 10);
    EXPECT_FALSE(scrollView->isShowingVerticalIndicator());
    finger.up();
    settle();

    // An animated scroll cut short by an offset set where the content
    // already is (as a refresh header ends) leaves no indicator behind.
    scrollView->showsVerticalScrollIndicator = true;
    scrollView->setContentOffsetAnimated({0, 0}, true);
    advance(0.05);
    ASSERT_TRUE(scrollView->isShowingVerticalIndicator());
    scrollView->setContentOffsetAnimated(scrollView->contentOffset(), false);
    EXPECT_FALSE(scrollView->isShowingVerticalIndicator());
    advance(2);
    EXPECT_FALSE(scrollView->isShowingVerticalIndicator());
}

}  // namespace
