/*
 * Drives tap, long press, pan and pinch recognizers with a simulated finger and checks both what
 * their targets are told and what the views underneath receive. The fixture puts an inner view
 * inside an outer one in a window; a test attaches recognizers, moves the finger or the clock,
 * then reads the action calls from a recorder and the touch phases from the views. Both logs
 * accumulate, so a test clears them where it needs a fresh start. Values that belong to one moment
 * of a gesture, such as translation or scale, are read in the recorder's onCall hook.
 */
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UILongPressGestureRecognizer.h"
#include "UIPanGestureRecognizer.h"
#include "UIPinchGestureRecognizer.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

namespace {

// Logs the phases of the touches a view receives, which tells a touch delivered whole (began,
// moved, ended) from one a recognizer took over (began, cancelled). None of the overrides calls
// the base class.
class GestureTouchLog : public UIView {
public:
    static std::shared_ptr<GestureTouchLog> create(CGRect frame) {
        return createObject<GestureTouchLog>([&](GestureTouchLog& v) { return v.initWithFrame(frame); });
    }
    void touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { phases.push_back("began"); }
    void touchesMoved(const UITouchSet&, const std::shared_ptr<UIEvent>&) override {
        // A run of moves becomes one entry, so expectations do not depend on how many steps a drag
        // takes. The empty check has to come first, because back() on an empty vector is
        // undefined.
        if (phases.empty() || phases.back() != "moved") phases.push_back("moved");
    }
    void touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { phases.push_back("ended"); }
    void touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { phases.push_back("cancelled"); }
    std::vector<std::string> phases;
};

// Answers from plain flags and ignores which recognizer or touch it is asked about. The flags are
// read at each call, so a test can change them between two drags without setting the delegate
// again.
class ScriptedGestureDelegate : public UIGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>&) override { return mayBegin; }
    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UITouch>&) override {
        return receivesTouches;
    }
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>&,
                                                            const std::shared_ptr<UIGestureRecognizer>&) override {
        return together;
    }
    bool mayBegin = true;
    bool receivesTouches = true;
    bool together = false;
};

using States = std::vector<int64_t>;
// Held as int64_t, the element type of States, so that a list such as States{kBegan, kChanged}
// compares directly with the recorded states.
constexpr int64_t kBegan = UIGestureRecognizerStateBegan;
constexpr int64_t kChanged = UIGestureRecognizerStateChanged;
constexpr int64_t kEnded = UIGestureRecognizerStateEnded;
constexpr int64_t kCancelled = UIGestureRecognizerStateCancelled;

class GestureRecognizerTest : public UIKitTest {
protected:
    // The base class is set up before any view exists. With outer at the window's origin and inner
    // at (50, 50) in it, window point (260, 300) is (210, 250) in inner; the tests give finger
    // positions in window coordinates.
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        outer = GestureTouchLog::create(CGRectMake(0, 0, 375, 600));
        window->addSubview(outer);
        inner = GestureTouchLog::create(CGRectMake(50, 50, 275, 400));
        outer->addSubview(inner);
        recorder = ActionRecorder::create();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<GestureTouchLog> outer;
    std::shared_ptr<GestureTouchLog> inner;
    std::shared_ptr<ActionRecorder> recorder;
    Finger finger;
};

TEST_F(GestureRecognizerTest, ASingleTapWaitsForTheDoubleTapItRequiresToFail) {
    auto single = UITapGestureRecognizer::create(recorder, "single:");
    auto twice = UITapGestureRecognizer::create(recorder, "double:");
    twice->numberOfTapsRequired = 2;
    single->requireGestureRecognizerToFail(twice);
    inner->addGestureRecognizer(single);
    inner->addGestureRecognizer(twice);

    finger.tap(inner);
    EXPECT_TRUE(recorder->calls.empty()) << "the double tap may still come";
    // Just past the longest gap allowed between taps, the double tap can no longer happen, so it
    // fails and releases the waiting single tap.
    advance(UITapGestureRecognizer::kMaximumTapInterval + 0.01);
    EXPECT_EQ(recorder->count("single:"), 1u);

    finger.doubleTap(inner);
    advance(1);
    EXPECT_EQ(recorder->count("double:"), 1u);
    // The count is still the one from the first half of the test, since the recorder was not
    // cleared.
    EXPECT_EQ(recorder->count("single:"), 1u) << "a recognized double tap makes the single tap fail";
    EXPECT_EQ(single->state(), UIGestureRecognizerStatePossible) << "both reset afterwards";
    EXPECT_EQ(twice->state(), UIGestureRecognizerStatePossible);
}

TEST_F(GestureRecognizerTest, ATapFailsWhenTheFingerMovesAndTheViewThenGetsTheWholeTouch) {
    auto tap = UITapGestureRecognizer::create(recorder, "tap:");
    inner->addGestureRecognizer(tap);
    // Forty points in four steps, enough to make the tap fail; the view logs the four moves as
    // one.
    finger.drag({200, 200}, {200, 240}, 0.2, 4);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "moved", "ended"}));

    inner->phases.clear();
    finger.tap(inner);
    EXPECT_EQ(recorder->count("tap:"), 1u);
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "cancelled"})) << "a recognized tap cancels the view's touch";

    inner->phases.clear();
    // The tap still recognizes, but the view now sees its touch end normally instead of being
    // cancelled.
    tap->cancelsTouchesInView = false;
    finger.tap(inner);
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureRecognizerTest, ALongPressBeginsAfterItsDurationFollowsMovesAndEndsOnLift) {
    auto press = UILongPressGestureRecognizer::create(recorder, "press:");
    inner->addGestureRecognizer(press);

    finger.down({200, 200});
    advance(0.4);
    EXPECT_TRUE(recorder->calls.empty());
    // This brings the hold to 0.6 seconds, so the press begins from time passing alone, with the
    // finger still.
    advance(0.2);
    EXPECT_EQ(recorder->gestureStates(), (States{kBegan}));
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "cancelled"}));
    // Two steps give two changed calls; lifting then adds the ended one.
    finger.moveTo({260, 300}, 0.1, 2);
    finger.up();
    EXPECT_EQ(recorder->gestureStates(), (States{kBegan, kChanged, kChanged, kEnded}));
    EXPECT_EQ(press->locationInView(inner).x, 210) << "where the finger lifted, in the view";

    recorder->calls.clear();
    // Two failures in a row share one check: a hold of 0.3 seconds, then a move of 30 points after
    // which even a full second of waiting must not begin the press.
    finger.longPress({200, 200}, 0.3);
    finger.down({200, 200});
    finger.moveTo({230, 200}, 0.1, 1);
    advance(1);
    finger.up();
    EXPECT_TRUE(recorder->calls.empty()) << "too short, or moved before the time was up";
}

TEST_F(GestureRecognizerTest, APanReportsTranslationAndTheVelocityOfItsLastMoments) {
    auto pan = UIPanGestureRecognizer::create(recorder, "pan:");
    inner->addGestureRecognizer(pan);
    std::vector<CGPoint> translations;
    CGPoint endVelocity;
    // The hook captures locals by reference and runs during the drags below. Velocity is kept only
    // from the ended call, so it describes the moment of lifting.
    recorder->onCall = [&](const ActionRecorder::Call& call) {
        translations.push_back(pan->translationInView(inner));
        if (call.gestureState == kEnded) endVelocity = pan->velocityInView(inner);
    };

    // Ten steps of 20 points over 0.2 seconds: the first step gives -20, the whole drag -200, and
    // the speed is -200 / 0.2 = -1000 points per second.
    finger.drag({100, 300}, {100, 100}, 0.2, 10);
    ASSERT_GE(recorder->calls.size(), 3u);
    EXPECT_EQ(recorder->calls.front().gestureState, kBegan);
    EXPECT_EQ(recorder->calls.back().gestureState, kEnded);
    EXPECT_DOUBLE_EQ(translations.front().y, -20) << "it begins with the first step past its hysteresis";
    EXPECT_DOUBLE_EQ(translations.back().y, -200);
    EXPECT_NEAR(endVelocity.y, -1000, 1);
    EXPECT_EQ(inner->phases, (std::vector<std::string>{"began", "cancelled"}));

    // Rested before lifting: no velocity left.
    recorder->calls.clear();
    finger.drag({100, 300}, {100, 100}, 0.2, 10, 0.3);
    EXPECT_EQ(endVelocity.y, 0);

    // A translation set by the target counts on from there.
    recorder->calls.clear();
    // Replaces the first hook, so endVelocity is no longer updated from here on.
    recorder->onCall = [&](const ActionRecorder::Call& call) {
        if (call.gestureState == kBegan) pan->setTranslation(CGPointZero, inner);
        translations.push_back(pan->translationInView(inner));
    };
    // Five steps of -20. The first begins the pan and is zeroed by the hook, which leaves four
    // steps, or -80.
    finger.drag({100, 300}, {100, 200}, 0.1, 5);
    EXPECT_DOUBLE_EQ(translations.back().y, -80);
}

TEST_F(GestureRecognizerTest, TheInnerPanWinsUnlessADelegateLetsBothRunTogether) {
    // A second recorder is needed because both pans send the same action name; with one recorder
    // their calls could not be told apart.
    auto innerRecorder = ActionRecorder::create();
    auto innerPan = UIPanGestureRecognizer::create(innerRecorder, "pan:");
    auto outerPan = UIPanGestureRecognizer::create(recorder, "pan:");
    inner->addGestureRecognizer(innerPan);
    outer->addGestureRecognizer(outerPan);

    finger.drag({200, 300}, {200, 200});
    EXPECT_FALSE(innerRecorder->calls.empty());
    EXPECT_TRUE(recorder->calls.empty()) << "the hit view's recognizer begins first and the other fails";

    auto delegate = std::make_shared<ScriptedGestureDelegate>();
    delegate->together = true;
    // Only the outer pan gets this delegate; the inner one has none, so a single yes has to
    // suffice.
    outerPan->setDelegate(delegate);
    innerRecorder->calls.clear();
    finger.drag({200, 300}, {200, 200});
    EXPECT_FALSE(innerRecorder->calls.empty());
    EXPECT_FALSE(recorder->calls.empty()) << "one delegate saying yes is enough";

    // An inner pan that may not begin leaves the drag to the outer one.
    auto refusing = std::make_shared<ScriptedGestureDelegate>();
    refusing->mayBegin = false;
    innerPan->setDelegate(refusing);
    innerRecorder->calls.clear();
    recorder->calls.clear();
    finger.drag({200, 300}, {200, 200});
    EXPECT_TRUE(innerRecorder->calls.empty());
    EXPECT_FALSE(recorder->calls.empty());

    // One that does not receive the touch takes no part at all.
    refusing->mayBegin = true;
    refusing->receivesTouches = false;
    recorder->calls.clear();
    finger.drag({200, 300}, {200, 200});
    EXPECT_TRUE(innerRecorder->calls.empty());
    EXPECT_FALSE(recorder->calls.empty());
}

TEST_F(GestureRecognizerTest, SwitchingARecognizerOffMidGestureCancelsIt) {
    auto pan = UIPanGestureRecognizer::create(recorder, "pan:");
    inner->addGestureRecognizer(pan);
    finger.down({200, 300});
    finger.moveTo({200, 250}, 0.1, 2);
    // Switching off ends the running pan with a cancelled call. Switching on again at once must
    // not let it rejoin a touch that is already down, so the later moves add no calls.
    pan->setEnabled(false);
    pan->setEnabled(true);
    finger.moveTo({200, 200}, 0.1, 2);
    finger.up();
    EXPECT_EQ(recorder->gestureStates(), (States{kBegan, kChanged, kCancelled})) << "the rest of that touch passes it by";
    recorder->calls.clear();
    finger.drag({200, 300}, {200, 200});
    EXPECT_FALSE(recorder->calls.empty()) << "the next touch reaches it again";
}

TEST_F(GestureRecognizerTest, APinchScalesByTheChangeOfDistance) {
    auto pinch = UIPinchGestureRecognizer::create(recorder, "pinch:");
    inner->addGestureRecognizer(pinch);
    double scale = 0;
    // Overwritten on each call, so after the gesture it holds the scale of the last one.
    recorder->onCall = [&](const ActionRecorder::Call&) { scale = pinch->scale(); };
    finger.pinch({187, 250}, 100, 200, 0.3, 10);
    EXPECT_EQ(recorder->calls.front().gestureState, kBegan);
    EXPECT_EQ(recorder->calls.back().gestureState, kEnded);
    // The finger distance goes from 100 to 200, so the scale is 200 / 100 = 2, measured from the
    // starting distance and not from where the pinch was recognized.
    EXPECT_DOUBLE_EQ(scale, 2);
}

}  // namespace
