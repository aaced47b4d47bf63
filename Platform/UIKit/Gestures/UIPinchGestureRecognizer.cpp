/*
 * Compares the distance between the first two tracked fingers with a reference distance and
 * multiplies the ratio by a base scale. The reference is taken when the second finger lands and
 * again in setScale, which also replaces the base. Velocity and scale are updated before the state
 * changes, so the targets see the values of the current event.
 */
#include "UIPinchGestureRecognizer.h"

#include <cmath>

std::shared_ptr<UIPinchGestureRecognizer> UIPinchGestureRecognizer::create(const NSObjectPtr& target,
                                                                           const std::string& action) {
    return createObject<UIPinchGestureRecognizer>(
        [&](UIPinchGestureRecognizer& recognizer) { return recognizer.initWithTarget(target, action); });
}

double UIPinchGestureRecognizer::fingerDistance() const {
    const auto& touches = trackedTouches();
    if (touches.size() < 2) return 0;
    CGPoint a = touches[0]->windowLocation;
    CGPoint b = touches[1]->windowLocation;
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Later movement counts from the distance at this call: fingers that went from 100 to 150 points
// apart give a scale of 1.5; after setScale(1), reaching 300 gives 2, not 3.
void UIPinchGestureRecognizer::setScale(double scale) {
    scale_ = scale;
    scaleBase_ = scale;
    startDistance_ = fingerDistance();
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    lastTime_ = touches.front()->timestamp;
    if (numberOfTouches() == 2) startDistance_ = fingerDistance();
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    // The reference distance is a divisor below, so moves are ignored while it is zero.
    if (numberOfTouches() < 2 || startDistance_ <= 0) return;
    double distance = fingerDistance();
    double now = touches.front()->timestamp;
    double scale = scaleBase_ * distance / startDistance_;
    // A move with the same timestamp as the last keeps the previous velocity, as there is no time
    // span to divide by.
    if (now > lastTime_) velocity_ = (scale - scale_) / (now - lastTime_);
    lastTime_ = now;
    if (state() == UIGestureRecognizerStatePossible) {
        if (std::fabs(distance - startDistance_) <= kHysteresis) return;
        scale_ = scale;
        setState(UIGestureRecognizerStateBegan);
        return;
    }
    scale_ = scale;
    setState(UIGestureRecognizerStateChanged);
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    setState(state() == UIGestureRecognizerStatePossible ? UIGestureRecognizerStateFailed : UIGestureRecognizerStateEnded);
}

void UIPinchGestureRecognizer::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    setState(UIGestureRecognizerStateCancelled);
}

void UIPinchGestureRecognizer::reset() {
    startDistance_ = 0;
    scaleBase_ = 1;
    scale_ = 1;
    velocity_ = 0;
}
