#include <memory>
#include <string>
#include <vector>

#include "ControllerLog.h"
#include "Finger.h"
#include "ScrollDelegateLog.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UIScreenEdgePanGestureRecognizer.h"
#include "UIScrollView.h"

namespace {

class SwipeBackGate : public InteractivePopGestureDelegate {
public:
    bool gestureRecognizerShouldBegin(InteractivePopGesture&) override {
        ++asked;
        return allows;
    }
    bool allows = true;
    int asked = 0;
};

class SwipeBackTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        log = std::make_shared<ControllerLog>();
        a = LoggingController::create("A", log);
        navigation = UINavigationController::createWithRootViewController(a);
        window = showInKeyWindow(navigation);
    }

    std::shared_ptr<LoggingController> push(const std::string& name) {
        auto screen = LoggingController::create(name, log);
        navigation->pushViewController(screen, false);
        log->take();
        return screen;
    }

    // A scroll view filling `screen`'s view, with content of `size`.
    static std::shared_ptr<UIScrollView> addScrollView(const UIViewControllerPtr& screen, CGSize size) {
        auto view = screen->view();
        auto scrollView = UIScrollView::create(view->bounds());
        scrollView->setContentSize(size);
        view->addSubview(scrollView);
        return scrollView;
    }

    // Lets slides, decelerations and pages come to rest.
    void finishSlide() { advance(3); }

    std::shared_ptr<ControllerLog> log;
    std::shared_ptr<LoggingController> a;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
    Finger finger;
};

TEST_F(SwipeBackTest, TheScreenFollowsTheFingerFromTheEdgeAndTheReleaseDecides) {
    auto edgePan = navigation->interactivePopGestureRecognizer()->edgePanGestureRecognizer();
    ASSERT_NE(edgePan, nullptr);
    EXPECT_EQ(edgePan->view(), navigation->view());

    auto b = push("B");
    finger.down({5, 300});
    finger.moveTo({155, 310}, 0.5, 10);
    EXPECT_DOUBLE_EQ(b->view()->frame().origin.x, 150) << "the screen follows the finger";
    EXPECT_EQ(log->take(), (std::vector<std::string>{"B will disappear", "A will appear"}));
    finger.moveTo({100, 310}, 0.2, 5);
    EXPECT_DOUBLE_EQ(b->view()->frame().origin.x, 95) << "and back";
    finger.up();
    finishSlide();
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_DOUBLE_EQ(b->view()->frame().origin.x, 0);
    navigation->popViewControllerAnimated(false);

    struct Case {
        const char* name;
        double fromX, toX, duration, hold;
        bool pops;
    } cases[] = {
        {"a slow drag past half-way", 5, 250, 1.0, 0.3, true},
        {"a slow drag short of half-way", 5, 150, 1.0, 0.3, false},
        {"a fast flick", 5, 85, 0.1, 0, true},
        {"a slow drag away from the edge", 40, 300, 1.0, 0.3, false},
    };
    for (const auto& c : cases) {
        auto screen = push("C");
        finger.drag({c.fromX, 300}, {c.toX, 300}, c.duration, 10, c.hold);
        finishSlide();
        EXPECT_EQ(navigation->topViewController() == a, c.pops) << c.name;
        EXPECT_EQ(navigation->viewControllers().size(), c.pops ? 1u : 2u) << c.name;
        if (!c.pops) {
            EXPECT_DOUBLE_EQ(screen->view()->frame().origin.x, 0) << c.name;
            navigation->popViewControllerAnimated(false);
        }
    }
}

TEST_F(SwipeBackTest, ASwitchedOffOrRefusedSwipeLeavesTheTouchesToTheScreen) {
    auto b = push("B");
    auto pager = addScrollView(b, CGSizeMake(375 * 3, 100));
    pager->setPagingEnabled(true);
    pager->setContentOffset({375, 0});
    auto gesture = navigation->interactivePopGestureRecognizer();

    gesture->setEnabled(false);
    EXPECT_FALSE(gesture->edgePanGestureRecognizer()->isEnabled());
    finger.drag({5, 300}, {300, 300}, 1.0, 10, 0.3);
    finishSlide();
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_TRUE(log->take().empty()) << "no pop began";
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0) << "the pager had the drag";
    gesture->setEnabled(true);

    auto gate = std::make_shared<SwipeBackGate>();
    gate->allows = false;
    gesture->setDelegate(gate);
    pager->setContentOffset({375, 0});
    finger.drag({5, 300}, {300, 300}, 1.0, 10, 0.3);
    finishSlide();
    EXPECT_EQ(gate->asked, 1);
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);

    // On the root there is nothing to pop: the content has the drag.
    navigation->popViewControllerAnimated(false);
    gate->asked = 0;
    auto rootPager = addScrollView(a, CGSizeMake(375 * 3, 100));
    rootPager->setContentOffset({375, 0});
    finger.drag({5, 300}, {200, 300}, 1.0, 10, 0.3);
    EXPECT_DOUBLE_EQ(rootPager->contentOffset().x, 375 - 195);
    EXPECT_EQ(gate->asked, 0) << "the delegate is not asked when there is nothing to pop";
}

TEST_F(SwipeBackTest, AnEdgeSwipeWinsOverAScrollViewAndOtherDragsGoToIt) {
    auto b = push("B");
    auto pager = addScrollView(b, CGSizeMake(375 * 3, 603 * 3));
    pager->setContentOffset({375, 0});
    auto pagerLog = std::make_shared<ScrollDelegateLog>();
    pager->setDelegate(pagerLog);

    // A drag from the middle scrolls the content without delay.
    finger.down({200, 300});
    finger.moveTo({150, 300}, 0.2, 5);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 375 + 50);
    finger.up();
    advance(5);
    pager->setContentOffset({375, 0});
    // A vertical drag that starts at the edge is the content's too.
    finger.drag({5, 500}, {8, 200}, 1.0, 10, 0.3);
    EXPECT_DOUBLE_EQ(pager->contentOffset().y, 300);
    finishSlide();
    EXPECT_EQ(navigation->topViewController(), b);

    // A swipe in from the edge takes the screen with it; the content stays.
    pager->setContentOffset({375, 0});
    pagerLog->events.clear();
    finger.drag({5, 300}, {250, 300}, 1.0, 10, 0.3);
    finishSlide();
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 375);
    EXPECT_TRUE(pagerLog->events.empty()) << "the scroll view never began dragging";
}

}  // namespace
