/*
 * Delivers one window's share of an event, to the gesture recognizers first and to the views
 * second. New touches get their view and recognizers, the arbiter runs the recognizers, and these
 * may take touches away from the views before the views are called. finishEvent has to come last,
 * because it removes lifted touches from their recognizers and resets the finished ones.
 */
#include <algorithm>

#include "GestureArbiter.h"
#include "UIWindow.h"

namespace {

// Touches of one view in one phase, in the order they came.
struct ViewTouches {
    UIViewPtr view;
    UITouchPhase phase;
    UITouchSet touches;
};

// Groups stand in the order of their first touch. Two fingers moving on one view and one lifting
// from it make two groups, hence two calls.
std::vector<ViewTouches> groupByView(const UITouchSet& touches) {
    std::vector<ViewTouches> groups;
    for (const auto& touch : touches) {
        auto view = touch->view();
        if (!view) continue;
        UITouchPhase phase = touch->phase;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const ViewTouches& group) { return group.view == view && group.phase == phase; });
        if (it == groups.end()) groups.push_back({view, phase, {touch}});
        else it->touches.push_back(touch);
    }
    return groups;
}

}  // namespace

void UIWindow::sendEvent(const std::shared_ptr<UIEvent>& event) {
    auto self = std::static_pointer_cast<UIWindow>(sharedView());
    UITouchSet changed;
    for (const auto& touch : event->allTouches) {
        if (touch->window() == self && touch->phase != UITouchPhaseStationary) changed.push_back(touch);
    }
    if (changed.empty()) return;
    auto arbiter = GestureArbiter::shared();
    for (const auto& touch : changed) {
        if (touch->phase != UITouchPhaseBegan) continue;
        // The view is chosen once, at touch-down; later phases go to it even when the finger has
        // left its bounds.
        touch->setView(hitTest(touch->windowLocation, event));
        arbiter->attach(touch);
    }
    arbiter->deliver(changed, event);

    // The views hear what the recognizers left them.
    UITouchSet forViews;
    for (const auto& touch : changed) {
        if (touch->cancelledForView) continue;
        // A view that never heard a touch begin must not hear it move or end.
        if (touch->phase != UITouchPhaseBegan && !touch->deliveredToView) continue;
        // Set before the view is called, so that a later cancelTouchesForViews knows this view
        // must be told.
        if (touch->phase == UITouchPhaseBegan) touch->deliveredToView = true;
        forViews.push_back(touch);
    }
    for (const auto& group : groupByView(forViews)) {
        switch (group.phase) {
        case UITouchPhaseBegan: group.view->touchesBegan(group.touches, event); break;
        case UITouchPhaseMoved: group.view->touchesMoved(group.touches, event); break;
        case UITouchPhaseEnded: group.view->touchesEnded(group.touches, event); break;
        case UITouchPhaseCancelled: group.view->touchesCancelled(group.touches, event); break;
        case UITouchPhaseStationary: break;
        }
    }
    arbiter->finishEvent(changed);
}
