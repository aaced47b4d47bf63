#pragma once
// The constraint builder behind UIView::mas_makeConstraints,
// mas_updateConstraints and mas_remakeConstraints:
//
//   cover->mas_makeConstraints([&](ConstraintMaker& make) {
//       (make.left | make.right).equalTo(content);
//       make.top.equalTo(strip->mas_bottom()).offset(15);
//       make.height.equalTo(cover->mas_width()).multipliedBy(0.5);
//   });
//   label->mas_makeConstraints([&](ConstraintMaker& make) {
//       make.left.equalTo(15);                      // superview's left + 15
//       make.width.lessThanOrEqualTo(200);          // a constant
//       make.edges.equalTo(superview).insets(UIEdgeInsetsMake(0, 6, 10, 6));
//       make.size.equalTo(CGSizeMake(85, 85));
//       make.centerX.equalTo(superview).priority(300);
//   });
//
// `make.<attribute>` names attributes of the view being constrained;
// equalTo / lessThanOrEqualTo / greaterThanOrEqualTo take a target (see
// ConstraintTarget) and answer a Constraint to chain modifiers on. The block
// runs at once; what it described is installed when it returns, and the
// view stops translating its autoresizing mask.
#include <memory>
#include <type_traits>
#include <vector>

#include "Constraint.h"
#include "Geometry.h"
#include "LayoutAttribute.h"
#include "UIView.h"

class ConstraintMaker;

// The right-hand side of a constraint: a view (its attribute of the same
// name), one attribute of a view (`view->mas_bottom()`), a number (a
// constant for width and height; for edges and centres the superview's
// same attribute plus the number), a size (width and height constants), a
// point (offsets from the superview's centre) or insets (edges inside the
// superview).
class ConstraintTarget {
public:
    ConstraintTarget(double value) : kind_(Kind::Number), number_(value) {}
    ConstraintTarget(CGSize size) : kind_(Kind::Size), size_(size) {}
    ConstraintTarget(CGPoint point) : kind_(Kind::Point), point_(point) {}
    ConstraintTarget(UIEdgeInsets insets) : kind_(Kind::Insets), insets_(insets) {}
    ConstraintTarget(const ViewAttribute& attribute) : kind_(Kind::Attribute), attribute_(attribute) {}
    template <class View, class = std::enable_if_t<std::is_base_of_v<UIView, View>>>
    ConstraintTarget(const std::shared_ptr<View>& view) : kind_(Kind::View), attribute_{view, NSLayoutAttributeNotAnAttribute} {}

private:
    friend class ConstraintAttributes;
    enum class Kind { Number, Size, Point, Insets, View, Attribute };
    Kind kind_;
    double number_ = 0;
    CGSize size_;
    CGPoint point_;
    UIEdgeInsets insets_;
    ViewAttribute attribute_;
};

// One or more attributes of the view being constrained (`make.left`).
class ConstraintAttributes {
public:
    ConstraintAttributes(ConstraintMaker& maker, std::vector<NSLayoutAttribute> attributes)
        : maker_(&maker), attributes_(std::move(attributes)) {}

    Constraint equalTo(const ConstraintTarget& target) const { return relate(NSLayoutRelationEqual, target); }
    Constraint lessThanOrEqualTo(const ConstraintTarget& target) const {
        return relate(NSLayoutRelationLessThanOrEqual, target);
    }
    Constraint greaterThanOrEqualTo(const ConstraintTarget& target) const {
        return relate(NSLayoutRelationGreaterThanOrEqual, target);
    }
    // Several attributes to one target: (make.left | make.right).equalTo(view).
    ConstraintAttributes operator|(const ConstraintAttributes& other) const;

private:
    ConstraintMaker* maker_;
    std::vector<NSLayoutAttribute> attributes_;

    Constraint relate(NSLayoutRelation relation, const ConstraintTarget& target) const;
};

class ConstraintMaker {
public:
    explicit ConstraintMaker(const std::shared_ptr<UIView>& view);
    ConstraintMaker(const ConstraintMaker&) = delete;
    ConstraintMaker& operator=(const ConstraintMaker&) = delete;

    ConstraintAttributes left{*this, {NSLayoutAttributeLeft}};
    ConstraintAttributes right{*this, {NSLayoutAttributeRight}};
    ConstraintAttributes top{*this, {NSLayoutAttributeTop}};
    ConstraintAttributes bottom{*this, {NSLayoutAttributeBottom}};
    ConstraintAttributes leading{*this, {NSLayoutAttributeLeading}};
    ConstraintAttributes trailing{*this, {NSLayoutAttributeTrailing}};
    ConstraintAttributes width{*this, {NSLayoutAttributeWidth}};
    ConstraintAttributes height{*this, {NSLayoutAttributeHeight}};
    ConstraintAttributes centerX{*this, {NSLayoutAttributeCenterX}};
    ConstraintAttributes centerY{*this, {NSLayoutAttributeCenterY}};
    ConstraintAttributes baseline{*this, {NSLayoutAttributeBaseline}};
    ConstraintAttributes edges{*this, {NSLayoutAttributeTop, NSLayoutAttributeLeft, NSLayoutAttributeBottom,
                                       NSLayoutAttributeRight}};
    ConstraintAttributes size{*this, {NSLayoutAttributeWidth, NSLayoutAttributeHeight}};
    ConstraintAttributes center{*this, {NSLayoutAttributeCenterX, NSLayoutAttributeCenterY}};

    // Installs what was described. `updating`: an installed constraint of
    // the view that matches (attributes, relation, items, multiplier,
    // priority) takes the new constant instead. `replacing`: the view's
    // constraints are removed first.
    std::vector<NSLayoutConstraintPtr> install(bool updating, bool replacing);

private:
    friend class ConstraintAttributes;
    std::weak_ptr<UIView> view_;
    std::vector<Constraint> described_;
};
