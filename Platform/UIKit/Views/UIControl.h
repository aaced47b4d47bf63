#pragma once
// A control: enabled, selected and highlighted states, content alignment,
// and target-action per control event. Targets are weak; actions are
// selector texts; an action without a target travels up the responder
// chain. Targets accumulate, each (target, action) pair once.
//
// Touches: a finger down on an enabled control highlights it and sends
// touch-down; moves send drag inside or outside (within 70 points of the
// bounds counts as inside, as on the phone) and enter or exit; lifting
// sends touch-up inside or outside, and a touch taken away by a gesture
// recognizer sends touch-cancel. Subclasses follow the finger through the
// tracking hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UIView.h"

enum UIControlState : uint64_t {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
    UIControlStateFocused = 1 << 3,
};

enum UIControlEvents : uint64_t {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventPrimaryActionTriggered = 1 << 13,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventEditingDidEndOnExit = 1 << 19,
    UIControlEventAllTouchEvents = 0x00000FFF,
    UIControlEventAllEditingEvents = 0x000F0000,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

enum UIControlContentHorizontalAlignment : int64_t {
    UIControlContentHorizontalAlignmentCenter = 0,
    UIControlContentHorizontalAlignmentLeft = 1,
    UIControlContentHorizontalAlignmentRight = 2,
    UIControlContentHorizontalAlignmentFill = 3,
};

enum UIControlContentVerticalAlignment : int64_t {
    UIControlContentVerticalAlignmentCenter = 0,
    UIControlContentVerticalAlignmentTop = 1,
    UIControlContentVerticalAlignmentBottom = 2,
    UIControlContentVerticalAlignmentFill = 3,
};

class UIControl : public UIView {
public:
    static std::shared_ptr<UIControl> create(CGRect frame = CGRectZero);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    uint64_t state() const;

    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment);
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment alignment);

    // A null target sends the action up the responder chain.
    void addTarget(const NSObjectPtr& target, const std::string& action, uint64_t events);
    // A null target matches every target, an empty action every action.
    void removeTarget(const NSObjectPtr& target, const std::string& action, uint64_t events);
    std::vector<NSObjectPtr> allTargets() const;
    uint64_t allControlEvents() const;
    std::vector<std::string> actionsForTarget(const NSObjectPtr& target, uint64_t event) const;

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    // Answers whether to keep tracking the finger.
    virtual bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event);
    virtual bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event);
    virtual void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event);
    virtual void cancelTrackingWithEvent(const std::shared_ptr<UIEvent>& event);

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // A single tap of an ancestor does not begin on a control that acts on
    // touch-up-inside: the control's own action wins.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) override;

    // Sends the actions registered for any of `events`, in the order added.
    void sendActionsForControlEvents(uint64_t events);
    virtual void sendAction(const std::string& action, const NSObjectPtr& target, const std::shared_ptr<UIEvent>& event);

protected:
    // Called after enabled, selected or highlighted changes.
    virtual void stateDidChange() {}
    virtual void contentAlignmentDidChange() { setNeedsLayout(); }

private:
    struct Entry {
        std::weak_ptr<NSObject> target;
        bool hasTarget = false;
        std::string action;
        uint64_t events = 0;
    };

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool touching_ = false;  // a finger came down on this control and has not lifted
    bool tracking_ = false;
    bool touchInside_ = false;
    UIControlContentHorizontalAlignment horizontalAlignment_ = UIControlContentHorizontalAlignmentCenter;
    UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignmentCenter;
    std::vector<Entry> entries_;

    bool isInsideForTracking(const std::shared_ptr<UITouch>& touch) const;
};
