/*
 * Counts the fingers within a tap and the taps within the gesture. touchesBegan adds fingers,
 * touchesMoved holds each to the place where it landed, and touchesEnded closes the tap once all
 * are up. If more taps are needed, it sets waitingForNextTap_ and starts a timer; a new touch
 * clears the flag, and a timer that finds it still set fails the gesture.
 */
#include "UITapGestureRecognizer.h"

#include <cmath>

std::shared_ptr<UITapGestureRecognizer> UITapGestureRecognizer::create(const NSObjectPtr& target,
                                                                       const std::string& action) {
    return createObject<UITapGestureRecognizer>(
        [&](UITapGestureRecognizer& recognizer) { return recognizer.initWithTarget(target, action); });
}

namespace {

double distanceBetween(CGPoint a, CGPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    if (waitingForNextTap_) {
        // The next tap came in time; it must land near the first.
        waitingForNextTap_ = false;
        // A later tap may land up to 4 * 10 = 40 points from the first, more room than the 10
        // points a finger may drift during a tap.
        if (distanceBetween(touches.front()->windowLocation, firstTapLocation_) > 4 * kAllowableMovement) {
            setState(UIGestureRecognizerStateFailed);
            return;
        }
    }
    if (tapsSeen_ == 0 && fingersThisTap_ == 0) firstTapLocation_ = touches.front()->windowLocation;
    // The raw pointer is kept just to recognize the finger again in touchesMoved, which compares
    // it and does not dereference it.
    for (const auto& touch : touches) starts_.push_back({touch.get(), touch->windowLocation});
    fingersThisTap_ += static_cast<int64_t>(touches.size());
    if (fingersThisTap_ > numberOfTouchesRequired) setState(UIGestureRecognizerStateFailed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    for (const auto& touch : touches) {
        for (const auto& [started, location] : starts_) {
            if (started == touch.get() && distanceBetween(touch->windowLocation, location) > kAllowableMovement) {
                setState(UIGestureRecognizerStateFailed);
                return;
            }
        }
    }
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    bool allLifted = true;
    for (const auto& touch : trackedTouches()) {
        if (!touch->isFinished()) allLifted = false;
    }
    if (!allLifted) return;
    // Fingers may land in separate events but must overlap: with two required, lifting the first
    // before the second lands leaves a count of 1 and fails.
    if (fingersThisTap_ != numberOfTouchesRequired) {
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    fingersThisTap_ = 0;
    starts_.clear();
    if (++tapsSeen_ >= numberOfTapsRequired) {
        setState(UIGestureRecognizerStateRecognized);
        return;
    }
    waitingForNextTap_ = true;
    runAfter(kMaximumTapInterval, [this] {
        if (waitingForNextTap_) setState(UIGestureRecognizerStateFailed);
    });
}

// Fails instead of cancelling, because targets are not told of a failure and so hear nothing of an
// interrupted tap.
void UITapGestureRecognizer::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    setState(UIGestureRecognizerStateFailed);
}

void UITapGestureRecognizer::reset() {
    tapsSeen_ = 0;
    fingersThisTap_ = 0;
    waitingForNextTap_ = false;
    starts_.clear();
}
