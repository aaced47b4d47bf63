/*
 * Turns gestures into timed touch events and text into key input. The single-finger gestures are
 * built from down, moveTo and up, which share `down_` and `position_`; pinch sends both its
 * fingers itself and leaves that state alone. Time passes only through wait, which advances the
 * main run loop's clock, and the gestures end with runUntilIdle so that work they queued is done
 * before the test looks. The typing functions bypass touches and talk to the key window's first
 * responder.
 */
#include "Finger.h"

#include <cmath>

#include "NSRunLoop.h"
#include "NSString+ComposedCharacters.h"
#include "TouchSource.h"
#include "UIApplication.h"
#include "UIKeyInput.h"
#include "UIWindow.h"

namespace {

constexpr int kFingerOne = 1;
constexpr int kFingerTwo = 2;

std::shared_ptr<UIKeyInput> keyInputOfFirstResponder() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    return std::dynamic_pointer_cast<UIKeyInput>(window->firstResponder());
}

}  // namespace

CGPoint Finger::centerOf(const UIViewPtr& view) {
    CGRect bounds = view->bounds();
    // A null target means the window's coordinates; a view without a window keeps the point as
    // converted here.
    CGPoint inWindow = view->convertPointToView({CGRectGetMidX(bounds), CGRectGetMidY(bounds)}, nullptr);
    auto window = view->window();
    return window ? window->convertPointToWindow(inWindow, nullptr) : inWindow;
}

void Finger::wait(double seconds) {
    NSRunLoop::mainRunLoop().advance(seconds);
}

void Finger::down(CGPoint point) {
    // A finger still down is lifted at its old position first, so each touchDown has its touchUp.
    if (down_) up();
    position_ = point;
    down_ = true;
    TouchSource::shared()->touchDown(kFingerOne, point);
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::moveTo(CGPoint point, double duration, int steps) {
    if (!down_) return;
    steps = std::max(steps, 1);
    CGPoint from = position_;
    for (int step = 1; step <= steps; ++step) {
        // Time passes before each move, so the last one lands when `duration` is over. From x 0 to
        // 100 in 4 steps over 0.2 s, the finger is at 25, 50, 75 and 100, 0.05 s apart.
        wait(duration / steps);
        double fraction = static_cast<double>(step) / steps;
        position_ = {from.x + (point.x - from.x) * fraction, from.y + (point.y - from.y) * fraction};
        TouchSource::shared()->touchMove(kFingerOne, position_);
    }
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::up() {
    if (!down_) return;
    // Cleared before the event goes out, so handlers run by it already see isDown() as false.
    down_ = false;
    TouchSource::shared()->touchUp(kFingerOne, position_);
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::cancel() {
    down_ = false;
    // Unlike up, this goes ahead even when no finger is down.
    TouchSource::shared()->cancelAll();
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::tap(CGPoint point) {
    down(point);
    wait(kTapDuration);
    up();
}

void Finger::doubleTap(CGPoint point) {
    tap(point);
    wait(0.1);
    tap(point);
}

void Finger::longPress(CGPoint point, double duration) {
    down(point);
    wait(duration);
    up();
}

void Finger::drag(CGPoint from, CGPoint to, double duration, int steps, double holdBeforeLift) {
    dragAlong({from, to}, duration, steps, holdBeforeLift);
}

void Finger::dragAlong(const std::vector<CGPoint>& path, double duration, int steps, double holdBeforeLift) {
    if (path.empty()) return;
    down(path.front());
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        double length = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        // Each leg gets time and steps by its length. For (0,0), (30,0), (30,10) with 10 steps the
        // shares are 0.75 and 0.25, which round to 8 and 3 steps, 11 in all. When all points
        // coincide the total is 0, and equal shares avoid dividing by it.
        double share = total > 0 ? length / total : 1.0 / (path.size() - 1);
        int legSteps = std::max(1, static_cast<int>(std::lround(steps * share)));
        moveTo(path[i], duration * share, legSteps);
    }
    if (holdBeforeLift > 0) wait(holdBeforeLift);
    up();
}

void Finger::pinch(CGPoint center, double fromDistance, double toDistance, double duration, int steps) {
    auto source = TouchSource::shared();
    auto pointsAt = [&](double distance) {
        return std::pair<CGPoint, CGPoint>{{center.x - distance / 2, center.y}, {center.x + distance / 2, center.y}};
    };
    auto [firstStart, secondStart] = pointsAt(fromDistance);
    // One send carries both touches, so they begin together instead of as one finger followed by
    // another.
    source->send({{kFingerOne, UITouchPhaseBegan, firstStart}, {kFingerTwo, UITouchPhaseBegan, secondStart}});
    steps = std::max(steps, 1);
    CGPoint first = firstStart, second = secondStart;
    for (int step = 1; step <= steps; ++step) {
        wait(duration / steps);
        // From 100 to 200 in 10 steps, the first move has distance 110: 55 to each side of the
        // centre.
        double distance = fromDistance + (toDistance - fromDistance) * step / steps;
        std::tie(first, second) = pointsAt(distance);
        source->send({{kFingerOne, UITouchPhaseMoved, first}, {kFingerTwo, UITouchPhaseMoved, second}});
    }
    source->send({{kFingerOne, UITouchPhaseEnded, first}, {kFingerTwo, UITouchPhaseEnded, second}});
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::type(const std::string& text) {
    for (NSRange range : NSString_ComposedCharacters::composedCharacterRanges(text)) {
        std::string character = UTF16::substring(text, range);
        // Looked up afresh for each character, since the last one may have moved the focus; once
        // nobody takes keys, the rest is dropped.
        auto input = keyInputOfFirstResponder();
        if (!input) return;
        input->insertText(character);
        NSRunLoop::mainRunLoop().runUntilIdle();
    }
}

void Finger::deleteBackward(int count) {
    for (int i = 0; i < count; ++i) {
        auto input = keyInputOfFirstResponder();
        if (!input) return;
        input->deleteBackward();
    }
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::compose(const std::vector<std::string>& markedSteps, const std::string& chosen) {
    for (const auto& marked : markedSteps) {
        auto input = keyInputOfFirstResponder();
        if (!input) return;
        // An empty selection at the end of the marked text, counted in UTF-16 units: the caret
        // after what was composed.
        input->setMarkedText(marked, NSMakeRange(UTF16::length(marked), 0));
    }
    if (auto input = keyInputOfFirstResponder()) input->insertText(chosen);
    NSRunLoop::mainRunLoop().runUntilIdle();
}

void Finger::tapStatusBar() {
    UIApplication::sharedApplication()->sendStatusBarTap();
    NSRunLoop::mainRunLoop().runUntilIdle();
}
