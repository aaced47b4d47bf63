#pragma once
// A control: enabled, selected and highlighted states, content alignment,
// and target-action per control event. Targets are weak; actions are
// selector texts; an action without a target travels up the responder
// chain. Targets accumulate, each (target, action) pair once.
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
    UIControlContentHorizontalAlignment horizontalAlignment_ = UIControlContentHorizontalAlignmentCenter;
    UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignmentCenter;
    std::vector<Entry> entries_;
};
