#pragma once
// One finger on the screen: where it is (in its window's coordinates), in
// which phase, over which view. The event source (Events/TouchSource.h)
// fills these in; the window's event delivery keeps the rest.
#include <cstdint>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "NSObject.h"

class UIGestureRecognizer;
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

    // The view hit at touch-down; the touch stays with it until it lifts.
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<UIView>& view) { view_ = view; }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    void setWindow(const std::shared_ptr<UIWindow>& window) { window_ = window; }

    // The location in `view`'s coordinates (a null view: the window's).
    CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    CGPoint previousLocationInView(const std::shared_ptr<UIView>& view) const;

    // The recognizers that see this touch, from the hit view outwards.
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers() const;
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);

    // Delivery to the hit view: whether it heard the touch begin, and
    // whether a recognizer took the touch away from it since.
    bool deliveredToView = false;
    bool cancelledForView = false;

    bool isFinished() const { return phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled; }

private:
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIWindow> window_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> gestureRecognizers_;
};

using UITouchSet = std::vector<std::shared_ptr<UITouch>>;
