#include "InteractivePopGesture.h"

#include <algorithm>

#include "UINavigationController.h"

std::shared_ptr<InteractivePopGesture> InteractivePopGesture::create(
    const std::shared_ptr<UINavigationController>& controller) {
    auto gesture = createObject<InteractivePopGesture>();
    gesture->controller_ = controller;
    return gesture;
}

void InteractivePopGesture::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Switching a gesture off on the way ends it, as a cancelled touch.
    if (!enabled && active_) cancelled();
}

bool InteractivePopGesture::began(CGPoint location) {
    auto controller = controller_.lock();
    if (active_ || !enabled_ || !controller || location.x > kEdgeWidth) return false;
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this)) return false;
    active_ = controller->beginInteractivePop();
    return active_;
}

double InteractivePopGesture::fraction(double translationX) const {
    auto controller = controller_.lock();
    double width = controller && controller->isViewLoaded() ? controller->view()->bounds().size.width : 0;
    return width > 0 ? std::clamp(translationX / width, 0.0, 1.0) : 0;
}

void InteractivePopGesture::changed(double translationX) {
    if (!active_) return;
    if (auto controller = controller_.lock()) controller->updateInteractivePop(fraction(translationX));
}

void InteractivePopGesture::ended(double translationX, double velocityX) {
    if (!active_) return;
    active_ = false;
    auto controller = controller_.lock();
    if (!controller) return;
    controller->updateInteractivePop(fraction(translationX));
    bool finishes = velocityX > kDecisiveVelocity ||
                    (velocityX >= -kDecisiveVelocity && fraction(translationX) > 0.5);
    if (finishes) controller->finishInteractivePop();
    else controller->cancelInteractivePop();
}

void InteractivePopGesture::cancelled() {
    if (!active_) return;
    active_ = false;
    if (auto controller = controller_.lock()) controller->cancelInteractivePop();
}
