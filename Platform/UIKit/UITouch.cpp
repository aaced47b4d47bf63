#include "UITouch.h"

#include "UIWindow.h"

std::shared_ptr<UITouch> UITouch::create() {
    return createObject<UITouch>();
}

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const {
    auto window = window_.lock();
    if (!view || !window) return windowLocation;
    return view->convertPointFromView(windowLocation, window);
}

CGPoint UITouch::previousLocationInView(const std::shared_ptr<UIView>& view) const {
    auto window = window_.lock();
    if (!view || !window) return previousWindowLocation;
    return view->convertPointFromView(previousWindowLocation, window);
}
