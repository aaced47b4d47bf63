#pragma once
// What `make.left.equalTo(...)` answers: one described constraint (several
// for `make.edges`, `make.size`, `make.center` or `(make.left | make.right)`)
// with chained modifiers. A copy may be kept: after the make block has
// installed it, offset() and priority() change the live constraints, and
// uninstall()/install() take them away and back.
#include <memory>
#include <vector>

#include "Geometry.h"
#include "LayoutAttribute.h"

class NSLayoutConstraint;
using NSLayoutConstraintPtr = std::shared_ptr<NSLayoutConstraint>;

class Constraint {
public:
    Constraint();

    // The constant of every attribute described.
    Constraint& offset(double offset);
    // Edges inside the second item: left and top move in, right and bottom
    // move back (other attributes keep their constant).
    Constraint& inset(double inset);
    Constraint& insets(UIEdgeInsets insets);
    Constraint& sizeOffset(CGSize offset);
    Constraint& centerOffset(CGPoint offset);
    Constraint& multipliedBy(double multiplier);
    Constraint& dividedBy(double divider);
    Constraint& priority(UILayoutPriority priority);
    Constraint& priorityLow() { return priority(UILayoutPriorityDefaultLow); }
    Constraint& priorityMedium() { return priority(500); }
    Constraint& priorityHigh() { return priority(UILayoutPriorityDefaultHigh); }

    void install();
    void uninstall();
    bool isInstalled() const;
    // The installed constraints, one per attribute.
    std::vector<NSLayoutConstraintPtr> layoutConstraints() const;

private:
    friend class ConstraintAttributes;
    friend class ConstraintMaker;

    struct Item {
        NSLayoutAttribute attribute = NSLayoutAttributeNotAnAttribute;
        NSLayoutRelation relation = NSLayoutRelationEqual;
        std::weak_ptr<UIView> secondItem;
        NSLayoutAttribute secondAttribute = NSLayoutAttributeNotAnAttribute;
        double multiplier = 1;
        double constant = 0;
        UILayoutPriority priority = UILayoutPriorityRequired;
        NSLayoutConstraintPtr installed;
    };
    struct State {
        std::weak_ptr<UIView> view;
        std::vector<Item> items;
    };
    std::shared_ptr<State> state_;

    template <class Change>
    Constraint& changeItems(Change change);
    // Installs one item, or with `updating` changes the constant of a
    // matching installed constraint of the view instead.
    static NSLayoutConstraintPtr installItem(UIView& view, Item& item, bool updating);
};
