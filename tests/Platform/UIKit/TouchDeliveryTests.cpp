/*
 * Sends made-up finger input into a window and checks which view hears each touch and which
 * actions buttons and tap recognizers send. The fixture gives each test a visible key window, a
 * finger and one log of strings. Logging views add a line per touch phase to that log, so
 * comparing the whole log checks both the receiver and the order. Button tests count the calls
 * that reach an ActionRecorder instead.
 */
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Finger.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

namespace {

// Writes down the phases it hears, tagged with its own name.
class PhaseLoggingView : public UIView {
public:
    static std::shared_ptr<PhaseLoggingView> create(CGRect frame, std::vector<std::string>* log, std::string name) {
        auto view = createObject<PhaseLoggingView>([&](PhaseLoggingView& v) { return v.initWithFrame(frame); });
        // The view borrows the log through a raw pointer and writes without a null check, so the
        // vector must exist for as long as touches can arrive.
        view->log_ = log;
        view->name_ = std::move(name);
        return view;
    }
    void touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { log_->push_back(name_ + " began"); }
    void touchesMoved(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { log_->push_back(name_ + " moved"); }
    void touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { log_->push_back(name_ + " ended"); }
    void touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) override {
        log_->push_back(name_ + " cancelled");
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Takes touches anywhere in a band above its bounds too.
class OverhangView : public UIView {
public:
    static std::shared_ptr<OverhangView> create(CGRect frame) {
        return createObject<OverhangView>([&](OverhangView& v) { return v.initWithFrame(frame); });
    }
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override {
        // The band is 50 points high and ends at the top edge, where the base test takes over.
        // Local y -20 is in, -60 is out.
        return CGRectContainsPoint(CGRectMake(0, -50, bounds().size.width, 50), point) || UIView::pointInside(point, event);
    }
};

class TouchDeliveryTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }

    // Without a parent the view goes straight into the window. Later views lie above earlier ones
    // of the same parent, so the order of calls decides who is hit first.
    std::shared_ptr<PhaseLoggingView> addLogger(CGRect frame, const std::string& name, const UIViewPtr& parent = nullptr) {
        auto view = PhaseLoggingView::create(frame, &log, name);
        (parent ? parent : window)->addSubview(view);
        return view;
    }

    std::shared_ptr<UIWindow> window;
    std::vector<std::string> log;
    Finger finger;
};

// All four views share one frame, so a tap reaches "back" at the bottom only if the three above it
// are each passed over for their own reason.
TEST_F(TouchDeliveryTest, HitTestingSkipsHiddenFadedAndNonInteractiveViews) {
    auto back = addLogger(CGRectMake(0, 0, 200, 200), "back");
    auto hidden = addLogger(CGRectMake(0, 0, 200, 200), "hidden");
    hidden->setHidden(true);
    auto faded = addLogger(CGRectMake(0, 0, 200, 200), "faded");
    faded->setAlpha(0.009);
    auto inert = addLogger(CGRectMake(0, 0, 200, 200), "inert");
    inert->setUserInteractionEnabled(false);

    finger.tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"back began", "back ended"}));

    log.clear();
    // The limit itself still counts as visible: 0.01 takes the touch where 0.009 did not. The
    // inert view above stays skipped, so the faded one is now the topmost candidate.
    faded->setAlpha(0.01);
    finger.tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"faded began", "faded ended"}));
}

TEST_F(TouchDeliveryTest, AnOverriddenPointInsideCatchesTouchesOutsideTheBounds) {
    auto overhang = OverhangView::create(CGRectMake(0, 300, 375, 100));
    window->addSubview(overhang);
    // The subview fills just the real bounds. Window y 280 is local y -20, where no subview lies,
    // so the overhanging view itself is the answer; y 320 is local 20 and goes to the subview.
    auto inside = addLogger(CGRectMake(0, 0, 375, 100), "inside", overhang);
    EXPECT_EQ(window->hitTest({10, 280}, nullptr), overhang) << "the band above its bounds is the view's";
    EXPECT_EQ(window->hitTest({10, 320}, nullptr), inside);
    EXPECT_EQ(window->hitTest({10, 240}, nullptr), window);
}

TEST_F(TouchDeliveryTest, ATouchStaysWithItsViewAndMovesReachIt) {
    auto left = addLogger(CGRectMake(0, 0, 100, 100), "left");
    addLogger(CGRectMake(100, 0, 100, 100), "right");
    finger.down({50, 50});
    // Two steps give two moves, the last at x 150 inside the right view. The right view still logs
    // nothing, because the touch belongs to the view it began in.
    finger.moveTo({150, 50}, 0.1, 2);
    finger.up();
    EXPECT_EQ(log, (std::vector<std::string>{"left began", "left moved", "left moved", "left ended"}));
}

TEST_F(TouchDeliveryTest, AButtonTracksTheFingerAndSendsInsideOrOutsideOnLift) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 100, 80, 40));
    window->addSubview(button);
    auto recorder = ActionRecorder::create();
    button->addTarget(recorder, "down:", UIControlEventTouchDown);
    button->addTarget(recorder, "inside:", UIControlEventTouchUpInside);
    button->addTarget(recorder, "outside:", UIControlEventTouchUpOutside);
    button->addTarget(recorder, "exit:", UIControlEventTouchDragExit);

    finger.down({140, 120});
    EXPECT_TRUE(button->isHighlighted());
    finger.up();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(recorder->count("down:"), 1u);
    EXPECT_EQ(recorder->count("inside:"), 1u);

    // Within 70 points of its edge the finger still counts as inside.
    finger.drag({140, 120}, {140, 200}, 0.2, 4);
    // The lift at y 200 is 60 points below the button's bottom edge at 140, so it still sends the
    // inside action.
    EXPECT_EQ(recorder->count("inside:"), 2u);
    // This lift at y 300 is 160 points below the edge. The exit action is sent once, on crossing
    // the limit, and not again for later moves outside.
    finger.drag({140, 120}, {140, 300}, 0.2, 4);
    EXPECT_EQ(recorder->count("outside:"), 1u);
    EXPECT_EQ(recorder->count("exit:"), 1u);

    // A disabled button sends nothing; its touches go up the chain.
    button->setEnabled(false);
    finger.tap(button);
    // The three presses are the first tap and the two drags; the tap on the disabled button adds
    // none.
    EXPECT_EQ(recorder->count("down:"), 3u);
}

TEST_F(TouchDeliveryTest, ARepeatedTapCountsUpNearbyAndInTime) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 100, 100));
    window->addSubview(button);
    auto recorder = ActionRecorder::create();
    button->addTarget(recorder, "repeat:", UIControlEventTouchDownRepeat);
    // The repeat event belongs to the second press of the pair, so a double tap sends it once, not
    // twice.
    finger.doubleTap(button);
    EXPECT_EQ(recorder->count("repeat:"), 1u);
    advance(1);
    finger.tap(button);
    EXPECT_EQ(recorder->count("repeat:"), 1u) << "a tap long after the last one starts counting afresh";
}

TEST_F(TouchDeliveryTest, AButtonsActionWinsOverATapOfItsAncestor) {
    auto container = UIView::create(CGRectMake(0, 0, 375, 300));
    window->addSubview(container);
    auto recorder = ActionRecorder::create();
    auto tap = UITapGestureRecognizer::create(recorder, "containerTapped:");
    container->addGestureRecognizer(tap);
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(10, 10, 80, 40));
    container->addSubview(button);
    button->addTarget(recorder, "buttonTapped:", UIControlEventTouchUpInside);

    finger.tap(button);
    EXPECT_EQ(recorder->count("buttonTapped:"), 1u);
    EXPECT_EQ(recorder->count("containerTapped:"), 0u);
    // This point is inside the container but clear of the button, which ends at (90, 50). It
    // proves that the recognizer works, so the zero above comes from the button taking precedence.
    finger.tap({200, 200});
    EXPECT_EQ(recorder->count("containerTapped:"), 1u);
}

}  // namespace
