/*
 * Keeps an active constraint in its first item's list, so the list and the active flag change
 * together. Activation, deactivation and edits to an active constraint all end in the first item's
 * constraintsDidChange, which asks for another layout pass; an inactive constraint just stores the
 * new value.
 */
#include "NSLayoutConstraint.h"

#include <algorithm>

#include "LayoutEngine.h"
#include "UIView.h"

NSLayoutConstraintPtr NSLayoutConstraint::constraintWithItem(const std::shared_ptr<UIView>& view1,
                                                             NSLayoutAttribute attribute1, NSLayoutRelation relation,
                                                             const std::shared_ptr<UIView>& view2,
                                                             NSLayoutAttribute attribute2, double multiplier,
                                                             double constant) {
    // With no first item or attribute the result is null, which the activate and deactivate loops
    // skip.
    if (!view1 || attribute1 == NSLayoutAttributeNotAnAttribute) return nullptr;
    auto constraint = createObject<NSLayoutConstraint>();
    constraint->firstItem_ = view1;
    constraint->firstAttribute_ = attribute1;
    constraint->relation_ = relation;
    // The flag is stored apart because an expired weak pointer looks the same as one never set.
    if (view2 && attribute2 != NSLayoutAttributeNotAnAttribute) {
        constraint->secondItem_ = view2;
        constraint->secondAttribute_ = attribute2;
        constraint->hasSecondItem_ = true;
    }
    constraint->multiplier_ = multiplier;
    constraint->constant_ = constant;
    return constraint;
}

void NSLayoutConstraint::changed() {
    if (!active_) return;
    if (auto view = firstItem()) view->constraintsDidChange();
}

void NSLayoutConstraint::setConstant(double constant) {
    if (constant == constant_) return;
    constant_ = constant;
    changed();
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
    // Clamping comes before the comparison, so 1200 on a required constraint becomes 1000 and
    // returns without a new pass.
    priority = std::clamp(priority, 1.0, UILayoutPriorityRequired);
    if (priority == priority_) return;
    priority_ = priority;
    changed();
}

void NSLayoutConstraint::setActive(bool active) {
    // This early return also keeps a constraint from entering the list twice.
    if (active == active_) return;
    auto view = firstItem();
    if (!view) return;
    // Holds a reference to the end of the call: the erase below may drop the last other one, and
    // active_ is written after it.
    auto self = std::static_pointer_cast<NSLayoutConstraint>(shared_from_this());
    auto& list = view->constraints_;
    if (active) list.push_back(self);
    else list.erase(std::remove(list.begin(), list.end(), self), list.end());
    active_ = active;
    view->constraintsDidChange();
}

void NSLayoutConstraint::activateConstraints(const std::vector<NSLayoutConstraintPtr>& constraints) {
    for (const auto& constraint : constraints) {
        if (constraint) constraint->setActive(true);
    }
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<NSLayoutConstraintPtr>& constraints) {
    for (const auto& constraint : constraints) {
        if (constraint) constraint->setActive(false);
    }
}
