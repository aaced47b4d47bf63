#pragma once
// One layout constraint:
//     first.attribute  relation  multiplier x second.attribute + constant
// or, without a second item, `first.attribute relation constant`. Items,
// attributes, relation and multiplier are fixed at creation; the constant
// and the priority may change while it is active, and the next layout pass
// follows. An active constraint is kept by its first item (items are held
// weakly, so a constraint never keeps a view alive).
#include <memory>
#include <string>
#include <vector>

#include "LayoutAttribute.h"
#include "NSObject.h"

class NSLayoutConstraint;
using NSLayoutConstraintPtr = std::shared_ptr<NSLayoutConstraint>;

class NSLayoutConstraint : public NSObject {
public:
    static NSLayoutConstraintPtr constraintWithItem(const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1,
                                                    NSLayoutRelation relation, const std::shared_ptr<UIView>& view2,
                                                    NSLayoutAttribute attribute2, double multiplier, double constant);

    std::shared_ptr<UIView> firstItem() const { return firstItem_.lock(); }
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    std::shared_ptr<UIView> secondItem() const { return secondItem_.lock(); }
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    // Whether it was made with a second item (that item may since be gone).
    bool hasSecondItem() const { return hasSecondItem_; }

    double constant() const { return constant_; }
    void setConstant(double constant);
    UILayoutPriority priority() const { return priority_; }
    void setPriority(UILayoutPriority priority);

    bool isActive() const { return active_; }
    void setActive(bool active);
    static void activateConstraints(const std::vector<NSLayoutConstraintPtr>& constraints);
    static void deactivateConstraints(const std::vector<NSLayoutConstraintPtr>& constraints);

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(const std::string& identifier) { identifier_ = identifier; }

private:
    std::weak_ptr<UIView> firstItem_;
    std::weak_ptr<UIView> secondItem_;
    NSLayoutAttribute firstAttribute_ = NSLayoutAttributeNotAnAttribute;
    NSLayoutAttribute secondAttribute_ = NSLayoutAttributeNotAnAttribute;
    NSLayoutRelation relation_ = NSLayoutRelationEqual;
    double multiplier_ = 1;
    double constant_ = 0;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    bool hasSecondItem_ = false;
    bool active_ = false;
    std::string identifier_;

    void changed();
};
