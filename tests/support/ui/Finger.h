#pragma once
// A finger on the screen for tests: taps, presses, drags along a path and
// pinches on the run loop's virtual clock, and typing into the first
// responder. Everything goes through TouchSource and UIApplication::sendEvent,
// the way a real screen delivers touches. Points are in screen coordinates
// (the windows of tests fill the screen, so they are window coordinates
// too); a view stands for its centre.
#include <string>
#include <vector>

#include "Geometry.h"
#include "UIView.h"

class Finger {
public:
    // Steps of a move, and the time a tap's finger stays down.
    static constexpr int kDefaultSteps = 10;
    static constexpr double kTapDuration = 0.05;

    static CGPoint centerOf(const UIViewPtr& view);

    void tap(CGPoint point);
    void tap(const UIViewPtr& view) { tap(centerOf(view)); }
    void doubleTap(CGPoint point);
    void doubleTap(const UIViewPtr& view) { doubleTap(centerOf(view)); }
    void longPress(CGPoint point, double duration = 0.8);
    void longPress(const UIViewPtr& view, double duration = 0.8) { longPress(centerOf(view), duration); }

    // Down at `from`, along a straight line to `to` in `steps` moves spread
    // over `duration`, then, after resting `holdBeforeLift` seconds, up: a
    // quick drag lifts with speed (a fling), a rested one without.
    void drag(CGPoint from, CGPoint to, double duration = 0.3, int steps = kDefaultSteps, double holdBeforeLift = 0);
    // Through every point of `path` in turn, the time shared by length.
    void dragAlong(const std::vector<CGPoint>& path, double duration, int steps = kDefaultSteps,
                   double holdBeforeLift = 0);

    // Two fingers around `center`, moving apart (or together) from one
    // distance to another.
    void pinch(CGPoint center, double fromDistance, double toDistance, double duration = 0.3,
               int steps = kDefaultSteps);

    // One finger by hand: down, moves, up.
    void down(CGPoint point);
    void moveTo(CGPoint point, double duration = 0.1, int steps = 1);
    void up();
    void cancel();
    bool isDown() const { return down_; }
    CGPoint position() const { return position_; }

    // Types into the key window's first responder, one character at a
    // time as the keyboard does ("\n" is the return key).
    static void type(const std::string& text);
    static void deleteBackward(int count = 1);
    // Composition: marked text as the input method shows it, then the
    // chosen characters.
    static void compose(const std::vector<std::string>& markedSteps, const std::string& chosen);

    static void tapStatusBar();

private:
    bool down_ = false;
    CGPoint position_;

    static void wait(double seconds);
};
