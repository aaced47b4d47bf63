/*
 * Puts two tests in front of the plain pan: where the first finger lands and which way it first
 * moves. Passing the first sets direction_, which lets the second treat both edges alike; failing
 * either returns before the base class handles that event. Once the pan has begun, the base class
 * does the tracking.
 */
#include "UIScreenEdgePanGestureRecognizer.h"

#include <cmath>

#include "UIView.h"

std::shared_ptr<UIScreenEdgePanGestureRecognizer> UIScreenEdgePanGestureRecognizer::create(const NSObjectPtr& target,
                                                                                           const std::string& action) {
    return createObject<UIScreenEdgePanGestureRecognizer>(
        [&](UIScreenEdgePanGestureRecognizer& recognizer) { return recognizer.initWithTarget(target, action); });
}

CGPoint UIScreenEdgePanGestureRecognizer::startLocationInView(const std::shared_ptr<UIView>& view) const {
    return view ? view->convertPointFromView(startInWindow_, nullptr) : startInWindow_;
}

void UIScreenEdgePanGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (state() == UIGestureRecognizerStatePossible && direction_ == 0) {
        auto view = this->view();
        startInWindow_ = centroid(trackedTouches());
        CGPoint start = startLocationInView(view);
        CGRect bounds = view ? view->bounds() : CGRectZero;
        // With bounds from 0 to 320 and an edgeWidth of 20, x = 15 is at the left edge, 305 at the
        // right (320 - 305 = 15) and 100 at neither. Left is tested first and wins where both
        // would match.
        if ((edges & UIRectEdgeLeft) && start.x - CGRectGetMinX(bounds) <= edgeWidth) {
            direction_ = 1;
        } else if ((edges & UIRectEdgeRight) && CGRectGetMaxX(bounds) - start.x <= edgeWidth) {
            direction_ = -1;
        } else {
            setState(UIGestureRecognizerStateFailed);
            return;
        }
    }
    UIPanGestureRecognizer::touchesBegan(touches, event);
}

void UIScreenEdgePanGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (state() == UIGestureRecognizerStatePossible) {
        // The first real movement decides: away from the edge, or not this gesture.
        CGPoint now = centroid(trackedTouches());
        double dx = (now.x - startInWindow_.x) * direction_;
        double dy = now.y - startInWindow_.y;
        // This has to come before the base call, which begins the pan at the same kHysteresis.
        // From the right edge, a move of (-12, 5) gives dx = 12 and goes on; (-5, 12) gives dx = 5
        // and fails.
        if (std::hypot(dx, dy) > kHysteresis && (dx <= 0 || std::fabs(dy) > dx)) {
            setState(UIGestureRecognizerStateFailed);
            return;
        }
    }
    UIPanGestureRecognizer::touchesMoved(touches, event);
}

void UIScreenEdgePanGestureRecognizer::reset() {
    UIPanGestureRecognizer::reset();
    startInWindow_ = CGPointZero;
    direction_ = 0;
}

bool UIScreenEdgePanGestureRecognizer::shouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>& other) const {
    auto view = this->view();
    auto otherView = other ? other->view() : nullptr;
    // Pans on this recognizer's own view are left out; just those on views below it are made to
    // wait.
    return view && otherView && otherView != view && otherView->isDescendantOfView(view.get()) &&
           std::dynamic_pointer_cast<UIPanGestureRecognizer>(other) != nullptr;
}
