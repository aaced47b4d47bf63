/*
 * Turns a left-edge pan into the steps of a navigation controller's interactive pop. The edge pan
 * first asks gestureRecognizerShouldBegin; its state changes then reach handleEdgePan, which calls
 * start, changed, and ended or cancelled. A caller without a recognizer begins with began instead.
 * The shared state is active_: start sets it when the controller accepts the pop, and changed,
 * ended and cancelled do nothing without it. The controller, the delegate and the recognizer are
 * held weakly and locked before use.
 */
#include "InteractivePopGesture.h"

#include <algorithm>

#include "UINavigationController.h"
#include "UIScreenEdgePanGestureRecognizer.h"

std::shared_ptr<InteractivePopGesture> InteractivePopGesture::create(
    const std::shared_ptr<UINavigationController>& controller) {
    auto gesture = createObject<InteractivePopGesture>();
    gesture->controller_ = controller;
    return gesture;
}

void InteractivePopGesture::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (auto edgePan = edgePan_.lock()) edgePan->setEnabled(enabled);
    // Switching a gesture off on the way ends it, as a cancelled touch.
    if (!enabled && active_) cancelled();
}

bool InteractivePopGesture::shouldBegin(CGPoint location) {
    auto controller = controller_.lock();
    if (active_ || !enabled_ || !controller || location.x > kEdgeWidth) return false;
    // A pop needs a screen beneath the top one, and a transition already under way must end first.
    if (controller->viewControllers().size() < 2 || controller->isTransitioning()) return false;
    auto self = std::static_pointer_cast<InteractivePopGesture>(shared_from_this());
    // The app's delegate is asked last, so it hears only of swipes that passed the other checks.
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*self)) return false;
    return true;
}

bool InteractivePopGesture::began(CGPoint location) {
    return shouldBegin(location) && start();
}

bool InteractivePopGesture::start() {
    auto controller = controller_.lock();
    if (active_ || !controller) return false;
    // Takes the controller's answer, so after a refused pop the later changed and ended calls have
    // no effect.
    active_ = controller->beginInteractivePop();
    return active_;
}

// The edge pan -----------------------------------------------------------------------

void InteractivePopGesture::attachToView(const std::shared_ptr<UIView>& view) {
    if (!view || edgePan_.lock()) return;
    auto self = std::static_pointer_cast<InteractivePopGesture>(shared_from_this());
    auto edgePan = UIScreenEdgePanGestureRecognizer::create(self, "handleEdgePan:");
    edgePan->edges = UIRectEdgeLeft;
    edgePan->edgeWidth = kEdgeWidth;
    edgePan->maximumNumberOfTouches = 1;
    edgePan->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(self));
    edgePan->setEnabled(enabled_);
    view->addGestureRecognizer(edgePan);
    edgePan_ = edgePan;
}

bool InteractivePopGesture::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) {
    auto edgePan = edgePan_.lock();
    if (!edgePan || gestureRecognizer != edgePan) return true;
    auto controller = controller_.lock();
    auto view = controller && controller->isViewLoaded() ? controller->view() : nullptr;
    return shouldBegin(edgePan->startLocationInView(view));
}

void InteractivePopGesture::handleEdgePan(const NSObjectPtr&) {
    auto edgePan = edgePan_.lock();
    auto controller = controller_.lock();
    if (!edgePan || !controller) return;
    auto view = controller->isViewLoaded() ? controller->view() : nullptr;
    switch (edgePan->state()) {
    case UIGestureRecognizerStateBegan:
        // gestureRecognizerShouldBegin has already approved the swipe, so start is called directly
        // and the delegate is not asked twice. The distance moved so far is applied at once.
        if (start()) changed(edgePan->translationInView(view).x);
        break;
    case UIGestureRecognizerStateChanged: changed(edgePan->translationInView(view).x); break;
    case UIGestureRecognizerStateEnded:
        ended(edgePan->translationInView(view).x, edgePan->velocityInView(view).x);
        break;
    case UIGestureRecognizerStateCancelled: cancelled(); break;
    default: break;
    }
}

bool InteractivePopGesture::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<InteractivePopGesture> actions{{"handleEdgePan:", &InteractivePopGesture::handleEdgePan}};
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}

double InteractivePopGesture::fraction(double translationX) const {
    auto controller = controller_.lock();
    double width = controller && controller->isViewLoaded() ? controller->view()->bounds().size.width : 0;
    // In a view 320 points wide, a drag of 80 gives 0.25 and a leftward drag gives 0. The width
    // test avoids a division by zero when no view is loaded.
    return width > 0 ? std::clamp(translationX / width, 0.0, 1.0) : 0;
}

void InteractivePopGesture::changed(double translationX) {
    if (!active_) return;
    if (auto controller = controller_.lock()) controller->updateInteractivePop(fraction(translationX));
}

void InteractivePopGesture::ended(double translationX, double velocityX) {
    if (!active_) return;
    // Cleared before the controller is called, so a cancel that arrives while the pop is finishing
    // is ignored.
    active_ = false;
    auto controller = controller_.lock();
    if (!controller) return;
    controller->updateInteractivePop(fraction(translationX));
    // With a width of 320: 100 points at speed 400 finishes on speed alone; 200 points at -100
    // finishes because 0.625 is past half; 200 points at -400 slides back. Exactly half-way at
    // rest also slides back.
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
