/*
 * Sums the movement of the centroid of the fingers still down into a translation in window space,
 * and keeps recent samples of it to derive a velocity from. Each move goes through follow before
 * the state changes, so the targets read values that include the current event. Conversion to or
 * from a view's space is left to the calls that read or set these values.
 */
#include "UIPanGestureRecognizer.h"

#include <cmath>

#include "UIView.h"

std::shared_ptr<UIPanGestureRecognizer> UIPanGestureRecognizer::create(const NSObjectPtr& target,
                                                                       const std::string& action) {
    return createObject<UIPanGestureRecognizer>(
        [&](UIPanGestureRecognizer& recognizer) { return recognizer.initWithTarget(target, action); });
}

namespace {

UITouchSet fingersDown(const UITouchSet& touches) {
    UITouchSet down;
    for (const auto& touch : touches) {
        if (!touch->isFinished()) down.push_back(touch);
    }
    return down;
}

}  // namespace

// With one finger at x = 100, a second landing at x = 200 shifts the centroid to 150; without the
// restart the next move would add those 50 points to the translation.
void UIPanGestureRecognizer::restartCentroid() {
    // Fingers added or lifted move the centroid, not the pan.
    lastCentroid_ = centroid(fingersDown(trackedTouches()));
}

void UIPanGestureRecognizer::follow(double timestamp) {
    CGPoint now = centroid(fingersDown(trackedTouches()));
    translation_.x += now.x - lastCentroid_.x;
    translation_.y += now.y - lastCentroid_.y;
    lastCentroid_ = now;
    lastTime_ = timestamp;
    // The trim below drops the front only when the sample after it is also older than the window,
    // so velocityInView keeps a starting point from before the window.
    samples_.push_back({timestamp, translation_});
    while (samples_.size() > 2 && samples_[1].time < timestamp - kVelocityWindow) samples_.pop_front();
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    if (numberOfTouches() > maximumNumberOfTouches) {
        if (state() == UIGestureRecognizerStatePossible) setState(UIGestureRecognizerStateFailed);
        return;
    }
    restartCentroid();
    lastTime_ = touches.front()->timestamp;
    if (samples_.empty()) samples_.push_back({lastTime_, translation_});
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    follow(touches.front()->timestamp);
    if (state() != UIGestureRecognizerStatePossible) {
        setState(UIGestureRecognizerStateChanged);
        return;
    }
    if (numberOfTouches() >= minimumNumberOfTouches && std::hypot(translation_.x, translation_.y) > kHysteresis) {
        setState(UIGestureRecognizerStateBegan);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) {
    lastTime_ = touches.front()->timestamp;
    // The pan goes on while enough fingers remain: with a minimum of 2, going from three to two
    // only restarts the centroid, and going to one finishes it. The floor of 1 lets the last lift
    // finish it even with a minimum of 0.
    if (static_cast<int64_t>(fingersDown(trackedTouches()).size()) >= std::max<int64_t>(minimumNumberOfTouches, 1)) {
        restartCentroid();
        return;
    }
    setState(state() == UIGestureRecognizerStatePossible ? UIGestureRecognizerStateFailed : UIGestureRecognizerStateEnded);
}

void UIPanGestureRecognizer::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    setState(UIGestureRecognizerStateCancelled);
}

void UIPanGestureRecognizer::reset() {
    translation_ = CGPointZero;
    lastCentroid_ = CGPointZero;
    samples_.clear();
    lastTime_ = 0;
}

// Converts a direction, not a point: subtracting the converted origin removes the view's position
// and leaves its scale and rotation. In a view shown at twice its size, (20, 0) becomes (10, 0).
CGPoint UIPanGestureRecognizer::windowVectorToView(CGPoint vector, const std::shared_ptr<UIView>& view) const {
    if (!view) return vector;
    CGPoint origin = view->convertPointFromView(CGPointZero, nullptr);
    CGPoint tip = view->convertPointFromView(vector, nullptr);
    return {tip.x - origin.x, tip.y - origin.y};
}

CGPoint UIPanGestureRecognizer::translationInView(const std::shared_ptr<UIView>& view) const {
    return windowVectorToView(translation_, view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view) {
    if (view) {
        CGPoint origin = view->convertPointToView(CGPointZero, nullptr);
        CGPoint tip = view->convertPointToView(translation, nullptr);
        translation = {tip.x - origin.x, tip.y - origin.y};
    }
    translation_ = translation;
    // A new translation starts the velocity afresh.
    samples_.clear();
    // With this single sample velocityInView returns zero until the next move, so an action that
    // needs the velocity must read it before setting the translation.
    samples_.push_back({lastTime_, translation_});
}

CGPoint UIPanGestureRecognizer::velocityInView(const std::shared_ptr<UIView>& view) const {
    // The movement over the last moments up to the latest event: fingers
    // that rested before lifting have no velocity left.
    if (samples_.size() < 2) return CGPointZero;
    const Sample& newest = samples_.back();
    double windowStart = lastTime_ - kVelocityWindow - 1e-9;
    // lastTime_ also advances on a lift: with the last move at 1.0 s and the lift at 1.3 s, the
    // window starts at 1.2 s and the velocity is zero.
    if (newest.time < windowStart) return CGPointZero;
    std::size_t first = 0;
    while (first + 1 < samples_.size() && samples_[first].time < windowStart) ++first;
    // At least two samples exist here, so the index stays valid. Samples at 0 s and 0.5 s that lie
    // 30 points apart give 60 points per second.
    if (first == samples_.size() - 1) --first;  // one step inside the window: measure it from the step before
    const Sample& oldest = samples_[first];
    double span = newest.time - oldest.time;
    if (span <= 0) return CGPointZero;
    CGPoint velocity{(newest.location.x - oldest.location.x) / span, (newest.location.y - oldest.location.y) / span};
    return windowVectorToView(velocity, view);
}
