#include "UIControl.h"

#include <algorithm>

#include "UIApplication.h"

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
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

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

void UIControl::addTarget(const NSObjectPtr& target, const std::string& action, uint64_t events) {
    if (action.empty() || events == 0) return;
    for (auto& entry : entries_) {
        if (entry.hasTarget == (target != nullptr) && entry.target.lock() == target && entry.action == action) {
            entry.events |= events;
            return;
        }
    }
    entries_.push_back({target, target != nullptr, action, events});
}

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
