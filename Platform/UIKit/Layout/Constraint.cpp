/*
 * Applies chained modifiers to a described constraint and installs, changes or removes the live
 * layout constraints made from it. Copies of a Constraint share one state, so a modifier called on
 * a kept copy reaches the same items. Modifiers go through changeItems, which records the value in
 * the items and passes it on to those already installed. Values set before installing, or while
 * uninstalled, wait in the items until installItem reads them.
 */
#include "Constraint.h"

#include "NSLayoutConstraint.h"
#include "UIView.h"

Constraint::Constraint() : state_(std::make_shared<State>()) {}

template <class Change>
Constraint& Constraint::changeItems(Change change) {
    for (auto& item : state_->items) {
        double multiplier = item.multiplier;
        change(item);
        if (!item.installed) continue;
        if (item.multiplier != multiplier) {
            // The multiplier of a constraint is fixed: make it again.
            item.installed->setActive(false);
            // Cleared first, so that if the view is gone the item counts as uninstalled. The new
            // constraint is made without updating, so it does not take over a matching one that
            // belongs to another item.
            item.installed = nullptr;
            if (auto view = state_->view.lock()) item.installed = installItem(*view, item, false);
        } else {
            item.installed->setConstant(item.constant);
            item.installed->setPriority(item.priority);
        }
    }
    return *this;
}

Constraint& Constraint::offset(double offset) {
    return changeItems([&](Item& item) { item.constant = offset; });
}

Constraint& Constraint::inset(double inset) {
    return insets(UIEdgeInsetsMake(inset, inset, inset, inset));
}

Constraint& Constraint::insets(UIEdgeInsets insets) {
    return changeItems([&](Item& item) {
        switch (item.attribute) {
        case NSLayoutAttributeLeft:
        case NSLayoutAttributeLeading: item.constant = insets.left; break;
        case NSLayoutAttributeTop: item.constant = insets.top; break;
        case NSLayoutAttributeRight:
        // Negative, as an inset moves this edge back: a right inset of 6 gives right = other right
        // - 6.
        case NSLayoutAttributeTrailing: item.constant = -insets.right; break;
        case NSLayoutAttributeBottom:
        case NSLayoutAttributeBaseline: item.constant = -insets.bottom; break;
        default: break;
        }
    });
}

Constraint& Constraint::sizeOffset(CGSize offset) {
    return changeItems([&](Item& item) {
        if (item.attribute == NSLayoutAttributeWidth) item.constant = offset.width;
        if (item.attribute == NSLayoutAttributeHeight) item.constant = offset.height;
    });
}

Constraint& Constraint::centerOffset(CGPoint offset) {
    return changeItems([&](Item& item) {
        if (item.attribute == NSLayoutAttributeCenterX) item.constant = offset.x;
        if (item.attribute == NSLayoutAttributeCenterY) item.constant = offset.y;
    });
}

Constraint& Constraint::multipliedBy(double multiplier) {
    return changeItems([&](Item& item) { item.multiplier = multiplier; });
}

Constraint& Constraint::dividedBy(double divider) {
    // Dividing by 4 multiplies by 0.25; a divider of 0 gives a multiplier of 1.
    return multipliedBy(divider != 0 ? 1.0 / divider : 1.0);
}

Constraint& Constraint::priority(UILayoutPriority priority) {
    return changeItems([&](Item& item) { item.priority = priority; });
}

NSLayoutConstraintPtr Constraint::installItem(UIView& view, Item& item, bool updating) {
    auto second = item.secondItem.lock();
    if (updating) {
        // The constant is left out of the match, as it is what gets updated: height = 30 becomes
        // height = 40 in place. A different priority or multiplier is no match, and a new
        // constraint is added.
        for (const auto& existing : view.constraints()) {
            if (existing->firstAttribute() == item.attribute && existing->relation() == item.relation &&
                existing->secondItem() == second && existing->secondAttribute() == item.secondAttribute &&
                existing->multiplier() == item.multiplier && existing->priority() == item.priority) {
                existing->setConstant(item.constant);
                return existing;
            }
        }
    }
    auto constraint = NSLayoutConstraint::constraintWithItem(
        std::static_pointer_cast<UIView>(view.shared_from_this()), item.attribute, item.relation, second,
        second ? item.secondAttribute : NSLayoutAttributeNotAnAttribute, item.multiplier, item.constant);
    // Set before activation, so that the constraint takes effect with its own priority from the
    // start.
    constraint->setPriority(item.priority);
    constraint->setActive(true);
    return constraint;
}

void Constraint::install() {
    auto view = state_->view.lock();
    if (!view) return;
    for (auto& item : state_->items) {
        // An item that still holds a constraint is passed over, so a repeated call adds no
        // duplicates.
        if (!item.installed) item.installed = installItem(*view, item, false);
    }
}

void Constraint::uninstall() {
    for (auto& item : state_->items) {
        if (item.installed) item.installed->setActive(false);
        item.installed = nullptr;
    }
}

bool Constraint::isInstalled() const {
    for (const auto& item : state_->items) {
        // Holding a constraint is not enough: a remake of the view deactivates it without clearing
        // it here. One active item suffices.
        if (item.installed && item.installed->isActive()) return true;
    }
    return false;
}

std::vector<NSLayoutConstraintPtr> Constraint::layoutConstraints() const {
    std::vector<NSLayoutConstraintPtr> constraints;
    for (const auto& item : state_->items) {
        if (item.installed) constraints.push_back(item.installed);
    }
    return constraints;
}
