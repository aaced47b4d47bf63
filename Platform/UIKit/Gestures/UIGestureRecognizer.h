#pragma once
// A gesture recognizer watches the touches that begin on its view or the
// view's subviews and tells its targets when it sees its gesture. Discrete
// gestures (a tap) go from possible straight to recognized; continuous ones
// (a pan) go began, changed ..., ended or cancelled. A recognizer that
// cannot be its gesture fails. Targets hear every state but possible and
// failed; they are weak, and their action gets the recognizer as sender.
//
// Which recognizers may begin together, who waits for whose failure and
// what the views still hear is decided by the gesture arbiter
// (GestureArbiter.h), as on the phone: the hit view's recognizers are asked
// first; a recognizer that begins makes the others fail unless one of the
// two delegates lets them run together; with cancelsTouchesInView (the
// default) the views get touchesCancelled for the recognizer's touches.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "NSObject.h"
#include "NSRunLoop.h"
#include "UIEvent.h"
#include "UIGestureRecognizerDelegate.h"
#include "UITouch.h"

class UIView;

enum UIGestureRecognizerState : int64_t {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

class UIGestureRecognizer : public NSObject {
public:
    static std::shared_ptr<UIGestureRecognizer> create(const NSObjectPtr& target = nullptr, const std::string& action = {});
    bool init() override { return initWithTarget(nullptr, {}); }
    virtual bool initWithTarget(const NSObjectPtr& target, const std::string& action);
    ~UIGestureRecognizer() override;

    // Each (target, action) pair once. A null target or an empty action
    // matches every target or action when removing.
    void addTarget(const NSObjectPtr& target, const std::string& action);
    void removeTarget(const NSObjectPtr& target, const std::string& action);

    UIGestureRecognizerState state() const { return state_; }
    std::shared_ptr<UIView> view() const { return view_.lock(); }

    // Switching off a recognizer in the middle of its gesture cancels it
    // (its targets hear that); it takes no further part in the touches
    // already down.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView = true;

    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<UIGestureRecognizerDelegate>& delegate) { delegate_ = delegate; }

    // This recognizer recognizes only once `other` has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

    // The centroid of the touches in `view` (null: the window); after they
    // lifted, where they were last.
    virtual CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    int64_t numberOfTouches() const { return static_cast<int64_t>(touches_.size()); }
    CGPoint locationOfTouchInView(int64_t index, const std::shared_ptr<UIView>& view) const;

    // Observable as "state" (a pull-to-refresh watches its scroll view's pan).
    Value valueForKey(const std::string& key) const override;

    // The hooks a recognizer implements. They see only the touches given
    // to this recognizer.
    virtual void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
        (void)touches;
        (void)event;
    }
    virtual void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
        (void)touches;
        (void)event;
    }
    virtual void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
        (void)touches;
        (void)event;
    }
    virtual void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
        (void)touches;
        (void)event;
    }
    // Back to possible after the gesture ended or failed and the fingers lifted.
    virtual void reset() {}

    virtual bool canPreventGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& prevented) const {
        (void)prevented;
        return true;
    }
    virtual bool canBePreventedByGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& preventing) const {
        (void)preventing;
        return true;
    }
    virtual bool shouldRequireFailureOfGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& other) const {
        (void)other;
        return false;
    }
    virtual bool shouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& other) const {
        (void)other;
        return false;
    }

protected:
    // Asks for a new state; the arbiter may hold a begin back until the
    // recognizers this one waits for have failed, or turn it into a failure.
    void setState(UIGestureRecognizerState state);
    // The touches this recognizer tracks (down now, or lifting in this event).
    const UITouchSet& trackedTouches() const { return touches_; }
    // Runs `block` after `seconds` on the main run loop in every mode,
    // unless the recognizer resets first.
    void runAfter(double seconds, std::function<void()> block);
    // The centroid of `touches` in window coordinates.
    static CGPoint centroid(const UITouchSet& touches);
    std::shared_ptr<UIGestureRecognizer> sharedRecognizer() const;

private:
    friend class GestureArbiter;
    friend class UIView;

    struct Target {
        std::weak_ptr<NSObject> target;
        std::string action;
    };

    UIGestureRecognizerState state_ = UIGestureRecognizerStatePossible;
    std::optional<UIGestureRecognizerState> pendingState_;  // recognized, waiting for failures
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
    std::vector<Target> targets_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> failureRequirements_;
    bool enabled_ = true;
    UITouchSet touches_;
    std::weak_ptr<UIEvent> lastEvent_;
    CGPoint lastWindowLocation_;
    std::weak_ptr<UIWindow> lastWindow_;
    std::vector<RunLoopTimerHandle> timers_;

    void changeState(UIGestureRecognizerState state);
    void sendActions();
    void cancelTimers();
    bool hasPendingTimers() const;
    bool requiresFailureOf(const UIGestureRecognizer& other) const;
    void noteLocation();
};

using UIGestureRecognizerPtr = std::shared_ptr<UIGestureRecognizer>;
