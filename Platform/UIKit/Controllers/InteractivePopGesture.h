#pragma once
// The swipe from the left edge that pops a navigation controller's top
// screen while the finger moves. It has the enabled flag and the delegate
// the app sets; the touch layer feeds it a pan's numbers (where the pan
// began, how far it has moved, how fast it was at the end) and it drives
// the controller's interactive pop: the screen follows the finger, and at
// the end the pop finishes or the screen slides back.
//
// The touch side is a left-edge pan recognizer on the controller's view
// (attachToView): it asks this gesture before it begins, so a refused swipe
// leaves the touches to the views under the finger, and it is switched off
// with this gesture.
#include <memory>

#include "Geometry.h"
#include "NSObject.h"
#include "UIGestureRecognizerDelegate.h"

class InteractivePopGesture;
class UINavigationController;
class UIScreenEdgePanGestureRecognizer;
class UIView;

class InteractivePopGestureDelegate {
public:
    virtual ~InteractivePopGestureDelegate() = default;
    // Asked when a swipe starts; false lets it go.
    virtual bool gestureRecognizerShouldBegin(InteractivePopGesture& gesture) {
        (void)gesture;
        return true;
    }
};

class InteractivePopGesture : public NSObject, public UIGestureRecognizerDelegate {
public:
    // A swipe counts when it starts this close to the left edge.
    static constexpr double kEdgeWidth = 20;
    // A release faster than this (points per second) decides by direction
    // alone; slower, the screen must have moved half-way.
    static constexpr double kDecisiveVelocity = 300;

    static std::shared_ptr<InteractivePopGesture> create(const std::shared_ptr<UINavigationController>& controller);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::weak_ptr<InteractivePopGestureDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<InteractivePopGestureDelegate> delegate) { delegate_ = std::move(delegate); }

    // The pan, in the navigation controller's view. began answers whether
    // the swipe took over (enabled, at the edge, allowed by the delegate,
    // and the controller started the pop).
    bool began(CGPoint location);
    // Whether a swipe from `location` would take over now (began without starting).
    bool shouldBegin(CGPoint location);
    void changed(double translationX);
    void ended(double translationX, double velocityX);
    void cancelled();
    bool isActive() const { return active_; }

    // Puts the edge pan that feeds this gesture on `view` (once).
    void attachToView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> edgePanGestureRecognizer() const { return edgePan_.lock(); }
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    double fraction(double translationX) const;
    bool start();
    void handleEdgePan(const NSObjectPtr& sender);

    std::weak_ptr<UINavigationController> controller_;
    std::weak_ptr<InteractivePopGestureDelegate> delegate_;
    std::weak_ptr<UIScreenEdgePanGestureRecognizer> edgePan_;
    bool enabled_ = true;
    bool active_ = false;
};
