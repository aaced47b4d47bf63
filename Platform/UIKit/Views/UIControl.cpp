/*
 * Holds a control's state flags and its list of target and action entries, and turns a touch into
 * control events. touchesBegan opens a tracking session, and the move, end and cancel handlers act
 * only while touching_ marks it as open. Each handler updates the highlight, calls the tracking
 * hook while tracking_ allows it, and then sends its events to the matching entries through
 * UIApplication. The flag setters report real changes through stateDidChange, which is where a
 * subclass refreshes what it shows.
 */
#include "UIControl.h"

#include <algorithm>

#include "UIApplication.h"
#include "UITapGestureRecognizer.h"

std::shared_ptr<UIControl> UIControl::create(CGRect frame) {
    return createObject<UIControl>([&](UIControl& control) { return control.initWithFrame(frame); });
}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    // touchesMoved sets the highlight on every move, so this check keeps stateDidChange to the
    // moments when the finger crosses the edge of the tracking area.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

// The flags combine: a selected control that is being pressed reports both bits, and normal is
// what remains when no flag applies.
uint64_t UIControl::state() const {
    uint64_t state = UIControlStateNormal;
    if (highlighted_) state |= UIControlStateHighlighted;
    if (!enabled_) state |= UIControlStateDisabled;
    if (selected_) state |= UIControlStateSelected;
    return state;
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    contentAlignmentDidChange();
}

void UIControl::setContentVerticalAlignment(UIControlContentVerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    contentAlignmentDidChange();
}

// Adding the same target and action again widens the existing entry instead of making a second
// one. Registering "save" for touch down and then for touch up inside leaves one entry with both
// bits, so one send never calls it twice.
void UIControl::addTarget(const NSObjectPtr& target, const std::string& action, uint64_t events) {
    if (action.empty() || events == 0) return;
    for (auto& entry : entries_) {
        // A target that has been destroyed locks to null, just like an entry made without a
        // target; hasTarget tells the two apart.
        if (entry.hasTarget == (target != nullptr) && entry.target.lock() == target && entry.action == action) {
            entry.events |= events;
            return;
        }
    }
    entries_.push_back({target, target != nullptr, action, events});
}

// A null target matches every entry and an empty action matches every action, so passing both
// clears the given events from the whole list. An entry goes away only when it has no events left.
void UIControl::removeTarget(const NSObjectPtr& target, const std::string& action, uint64_t events) {
    for (auto& entry : entries_) {
        bool targetMatches = !target || entry.target.lock() == target;
        bool actionMatches = action.empty() || entry.action == action;
        if (targetMatches && actionMatches) entry.events &= ~events;
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.events == 0; });
}

std::vector<NSObjectPtr> UIControl::allTargets() const {
    std::vector<NSObjectPtr> targets;
    for (const auto& entry : entries_) {
        auto target = entry.target.lock();
        // Lists a target once however many actions it has, and leaves out destroyed targets and
        // entries made without one.
        if (entry.hasTarget && target && std::find(targets.begin(), targets.end(), target) == targets.end()) {
            targets.push_back(target);
        }
    }
    return targets;
}

uint64_t UIControl::allControlEvents() const {
    uint64_t events = 0;
    for (const auto& entry : entries_) events |= entry.events;
    return events;
}

std::vector<std::string> UIControl::actionsForTarget(const NSObjectPtr& target, uint64_t event) const {
    std::vector<std::string> actions;
    for (const auto& entry : entries_) {
        if ((entry.events & event) && entry.target.lock() == target && entry.hasTarget == (target != nullptr)) {
            actions.push_back(entry.action);
        }
    }
    return actions;
}

// An entry is called once per send even if several of the given bits match it. Since the loop runs
// over a copy, an entry removed by an earlier action in the same send is still called if its
// target is alive.
void UIControl::sendActionsForControlEvents(uint64_t events) {
    auto keepAlive = sharedView();  // an action may remove this control from its superview
    auto entries = entries_;        // and actions may change the list
    for (const auto& entry : entries) {
        if (!(entry.events & events)) continue;
        auto target = entry.target.lock();
        if (entry.hasTarget && !target) continue;  // the target is gone
        sendAction(entry.action, target, nullptr);
    }
}

void UIControl::sendAction(const std::string& action, const NSObjectPtr& target, const std::shared_ptr<UIEvent>& event) {
    UIApplication::sharedApplication()->sendAction(action, target, sharedView(), event);
}

namespace {

// How far outside its bounds a finger still counts as inside a control.
constexpr double kTouchInsideMargin = 70;

}  // namespace

bool UIControl::beginTrackingWithTouch(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) {
    return true;
}

bool UIControl::continueTrackingWithTouch(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) {
    return true;
}

void UIControl::endTrackingWithTouch(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) {}

void UIControl::cancelTrackingWithEvent(const std::shared_ptr<UIEvent>&) {}

// The negative inset enlarges the area: a control of 100 by 40 accepts touches over 240 by 180, so
// a finger 60 points past its edge is still inside and one 80 points past is not.
bool UIControl::isInsideForTracking(const std::shared_ptr<UITouch>& touch) const {
    CGRect area = CGRectInset(bounds(), -kTouchInsideMargin, -kTouchInsideMargin);
    return CGRectContainsPoint(area, touch->locationInView(sharedView()));
}

void UIControl::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    // A disabled control leaves the touch to UIView, while an enabled one that is already tracking
    // drops it, so a second finger cannot restart the session.
    if (!enabled_ || touching_) {
        if (!enabled_) UIView::touchesBegan(touches, event);
        return;
    }
    auto keepAlive = sharedView();
    const auto& touch = touches.front();
    touching_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // Returning false only turns off the later tracking hooks; highlighting and control events go
    // on as before.
    tracking_ = beginTrackingWithTouch(touch, event);
    uint64_t events = UIControlEventTouchDown;
    if (touch->tapCount > 1) events |= UIControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void UIControl::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    // Only touching_ decides here, so a control disabled in the middle of a touch still sees that
    // touch through to its end.
    if (!touching_) {
        if (!enabled_) UIView::touchesMoved(touches, event);
        return;
    }
    auto keepAlive = sharedView();
    const auto& touch = touches.front();
    bool inside = isInsideForTracking(touch);
    bool wasInside = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
    uint64_t events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Crossing the edge adds to the drag event rather than replacing it: leaving sends drag
    // outside and drag exit together in one send.
    if (inside != wasInside) events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (!touching_) {
        if (!enabled_) UIView::touchesEnded(touches, event);
        return;
    }
    // touchInside_ is written after the actions have run, so the control must stay alive until the
    // end of this method and not just during the send.
    auto keepAlive = sharedView();
    const auto& touch = touches.front();
    touchInside_ = isInsideForTracking(touch);
    // The session is closed and the highlight removed before the actions run, so they find the
    // control at rest.
    touching_ = false;
    setHighlighted(false);
    if (tracking_) endTrackingWithTouch(touch, event);
    tracking_ = false;
    sendActionsForControlEvents(touchInside_ ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
    touchInside_ = false;
}

// The finger's position plays no part here: whether inside or outside, only the cancel event is
// sent, and the cancel hook runs in place of the end hook.
void UIControl::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (!touching_) {
        if (!enabled_) UIView::touchesCancelled(touches, event);
        return;
    }
    auto keepAlive = sharedView();
    touching_ = false;
    touchInside_ = false;
    setHighlighted(false);
    if (tracking_) cancelTrackingWithEvent(event);
    tracking_ = false;
    sendActionsForControlEvents(UIControlEventTouchCancel);
}

// Stops a one-finger single tap recognizer on another view from taking a tap that this control
// would answer with touch up inside. Recognizers attached to the control itself, other kinds of
// gesture and double taps may begin, and so may any recognizer when the control is disabled or has
// no entry for that event.
bool UIControl::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) {
    auto tap = std::dynamic_pointer_cast<UITapGestureRecognizer>(gestureRecognizer);
    if (!tap || tap->view().get() == this || tap->numberOfTapsRequired != 1 || tap->numberOfTouchesRequired != 1) return true;
    return !(enabled_ && (allControlEvents() & UIControlEventTouchUpInside));
}
