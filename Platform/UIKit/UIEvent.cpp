/*
 * Picks touches out of allTouches by view, window or gesture recognizer, keeping their order; no
 * match gives an empty set.
 */
#include "UIEvent.h"

#include <algorithm>

#include "UIWindow.h"

std::shared_ptr<UIEvent> UIEvent::create() {
    return createObject<UIEvent>();
}

UITouchSet UIEvent::touchesForView(const std::shared_ptr<UIView>& view) const {
    UITouchSet touches;
    for (const auto& touch : allTouches) {
        if (touch->view() == view) touches.push_back(touch);
    }
    return touches;
}

UITouchSet UIEvent::touchesForWindow(const std::shared_ptr<UIWindow>& window) const {
    UITouchSet touches;
    for (const auto& touch : allTouches) {
        if (touch->window() == window) touches.push_back(touch);
    }
    return touches;
}

UITouchSet UIEvent::touchesForGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) const {
    UITouchSet touches;
    for (const auto& touch : allTouches) {
        // This list is a copy holding only recognizers that are still alive, so a touch whose
        // recognizer has died does not match it.
        auto recognizers = touch->gestureRecognizers();
        if (std::find(recognizers.begin(), recognizers.end(), recognizer) != recognizers.end()) touches.push_back(touch);
    }
    return touches;
}
