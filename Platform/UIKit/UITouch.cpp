/*
 * Converts a touch's window positions to view coordinates and maintains its list of recognizers.
 * View, window and recognizers are held weakly, so a touch does not keep them alive.
 */
#include "UITouch.h"

#include "UIWindow.h"

std::shared_ptr<UITouch> UITouch::create() {
    return createObject<UITouch>();
}

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const {
    auto window = window_.lock();
    // Once the window is gone there is nothing to convert from, so the window coordinates come
    // back unchanged.
    if (!view || !window) return windowLocation;
    return view->convertPointFromView(windowLocation, window);
}

CGPoint UITouch::previousLocationInView(const std::shared_ptr<UIView>& view) const {
    auto window = window_.lock();
    if (!view || !window) return previousWindowLocation;
    return view->convertPointFromView(previousWindowLocation, window);
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UITouch::gestureRecognizers() const {
    std::vector<std::shared_ptr<UIGestureRecognizer>> live;
    for (const auto& weak : gestureRecognizers_) {
        // Dead recognizers are skipped but stay in the list until the next removal.
        if (auto recognizer = weak.lock()) live.push_back(recognizer);
    }
    return live;
}

void UITouch::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    gestureRecognizers_.push_back(recognizer);
}

void UITouch::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
    std::erase_if(gestureRecognizers_, [&](const std::weak_ptr<UIGestureRecognizer>& weak) {
        auto held = weak.lock();
        // Expired entries are dropped along with every entry for the given recognizer.
        return !held || held.get() == recognizer;
    });
}
