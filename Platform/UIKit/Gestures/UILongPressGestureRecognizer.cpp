/*
 * Drives a press with a finger count, one timer and a movement check. touchesBegan notes the
 * starting centroid and arms the timer, touchesMoved can fail the press while it is still
 * possible, and the timer begins it if nothing has failed it by then. After that, moves are
 * reported as changes and the first lift ends the press.
 */
#include "UILongPressGestureRecognizer.h"

#include <cmath>

std::shared_ptr<UILongPressGestureRecognizer> UILongPressGestureRecognizer::create(const NSObjectPtr& target,
                                                                                   const std::string& action) {
    return createObject<UILongPressGestureRecognizer>(
        [&](UILongPressGestureRecognizer& recognizer) { return recognizer.initWithTarget(target, action); });
}

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    int64_t down = numberOfTouches();
    if (down > numberOfTouchesRequired) {
        if (state() == UIGestureRecognizerStatePossible) setState(UIGestureRecognizerStateFailed);
        return;
    }
    if (down < numberOfTouchesRequired || timing_) return;
    timing_ = true;
    start_ = centroid(trackedTouches());
    // The state is looked up when the timer fires, since the press may have failed in the meantime
    // without having been reset yet.
    runAfter(minimumPressDuration, [this] {
        if (state() == UIGestureRecognizerStatePossible) setState(UIGestureRecognizerStateBegan);
    });
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    if (state() == UIGestureRecognizerStatePossible) {
        CGPoint now = centroid(trackedTouches());
        // The limit itself is still allowed: with 10 points, a drift of (6, 8) is exactly 10 and
        // keeps the press, while (8, 8) is about 11.3 and fails it.
        if (std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement) setState(UIGestureRecognizerStateFailed);
        return;
    }
    setState(UIGestureRecognizerStateChanged);
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    setState(state() == UIGestureRecognizerStatePossible ? UIGestureRecognizerStateFailed : UIGestureRecognizerStateEnded);
}

void UILongPressGestureRecognizer::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    setState(UIGestureRecognizerStateCancelled);
}

void UILongPressGestureRecognizer::reset() {
    timing_ = false;
}
