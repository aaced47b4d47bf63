#pragma once
// One finger on the screen: where it is (in its window's coordinates), in
// which phase, over which view. The event source fills these in.
#include <cstdint>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "NSObject.h"

class UIView;
class UIWindow;

enum UITouchPhase : int64_t {
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4,
};

class UITouch : public NSObject {
public:
    static std::shared_ptr<UITouch> create();

    UITouchPhase phase = UITouchPhaseBegan;
    int64_t tapCount = 1;
    double timestamp = 0;  // monotonic seconds
    CGPoint windowLocation;
    CGPoint previousWindowLocation;

    std::shared_ptr<UIView> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<UIView>& view) { view_ = view; }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    void setWindow(const std::shared_ptr<UIWindow>& window) { window_ = window; }

    // The location in `view`'s coordinates (a null view: the window's).
    CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    CGPoint previousLocationInView(const std::shared_ptr<UIView>& view) const;

private:
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIWindow> window_;
};

using UITouchSet = std::vector<std::shared_ptr<UITouch>>;
