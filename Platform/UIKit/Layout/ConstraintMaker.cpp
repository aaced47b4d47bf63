/*
 * Turns the phrases of a make block into constraint items and installs them on one view. A
 * relation call makes a Constraint with up to one item per attribute, resolves the target to a
 * second item, a constant or both, and leaves a copy in described_. Nothing reaches the view until
 * install() runs, so modifiers chained within the block are already in the items by then.
 */
#include "ConstraintMaker.h"

#include "Log.h"
#include "NSLayoutConstraint.h"

namespace {

// The constant an inset gives one edge (see Constraint::insets).
double insetConstant(NSLayoutAttribute attribute, UIEdgeInsets insets) {
    switch (attribute) {
    case NSLayoutAttributeLeft:
    case NSLayoutAttributeLeading: return insets.left;
    case NSLayoutAttributeTop: return insets.top;
    case NSLayoutAttributeRight:
    case NSLayoutAttributeTrailing: return -insets.right;
    case NSLayoutAttributeBottom:
    case NSLayoutAttributeBaseline: return -insets.bottom;
    default: return 0;
    }
}

}  // namespace

ConstraintAttributes ConstraintAttributes::operator|(const ConstraintAttributes& other) const {
    auto attributes = attributes_;
    // Duplicates are kept: an attribute named twice is described twice.
    attributes.insert(attributes.end(), other.attributes_.begin(), other.attributes_.end());
    return ConstraintAttributes(*maker_, std::move(attributes));
}

Constraint ConstraintAttributes::relate(NSLayoutRelation relation, const ConstraintTarget& target) const {
    Constraint constraint;
    auto view = maker_->view_.lock();
    constraint.state_->view = view;
    auto superview = view ? view->superview() : nullptr;
    using Kind = ConstraintTarget::Kind;
    for (NSLayoutAttribute attribute : attributes_) {
        Constraint::Item item;
        item.attribute = attribute;
        item.relation = relation;
        bool size = NSLayoutAttributeIsSize(attribute);
        switch (target.kind_) {
        case Kind::View:
        case Kind::Attribute:
            item.secondItem = target.attribute_.view;
            // A bare view lends its attribute of the same name: (left | right) to one view gives
            // left = its left and right = its right.
            item.secondAttribute = target.attribute_.attribute != NSLayoutAttributeNotAnAttribute
                                       ? target.attribute_.attribute
                                       : attribute;
            break;
        case Kind::Number:
            item.constant = target.number_;
            break;
        case Kind::Size:
            if (attribute == NSLayoutAttributeWidth) item.constant = target.size_.width;
            if (attribute == NSLayoutAttributeHeight) item.constant = target.size_.height;
            break;
        case Kind::Point:
            if (attribute == NSLayoutAttributeCenterX) item.constant = target.point_.x;
            if (attribute == NSLayoutAttributeCenterY) item.constant = target.point_.y;
            break;
        case Kind::Insets:
            item.constant = insetConstant(attribute, target.insets_);
            break;
        }
        // Values for edges and centres are measured from the superview.
        bool fromSuperview = target.kind_ != Kind::View && target.kind_ != Kind::Attribute && !size;
        if (fromSuperview) {
            if (!superview) {
                Log::warning("Layout: a constraint to the superview of a view that has none is left out");
                // Only this attribute is dropped; the others in the group are still described.
                continue;
            }
            // So make.left.equalTo(15) becomes left = superview left + 15, while a width of 15 has
            // no second item and stays a plain constant.
            item.secondItem = superview;
            item.secondAttribute = attribute;
        }
        constraint.state_->items.push_back(item);
    }
    // The copy shares its state with the one returned, which is how an offset() chained afterwards
    // still reaches install().
    maker_->described_.push_back(constraint);
    return constraint;
}

ConstraintMaker::ConstraintMaker(const std::shared_ptr<UIView>& view) : view_(view) {}

std::vector<NSLayoutConstraintPtr> ConstraintMaker::install(bool updating, bool replacing) {
    std::vector<NSLayoutConstraintPtr> installed;
    auto view = view_.lock();
    if (!view) return installed;
    // Otherwise the layout engine would hold the view at its current frame with required
    // constraints that compete with these.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (replacing) {
        auto previous = view->constraints();
        NSLayoutConstraint::deactivateConstraints(previous);
    }
    for (auto& constraint : described_) {
        for (auto& item : constraint.state_->items) {
            // Stored in the shared state, so that a Constraint kept from the block can later
            // change or uninstall it. With updating, this may be a constraint the view already
            // had.
            item.installed = Constraint::installItem(*view, item, updating);
            installed.push_back(item.installed);
        }
    }
    return installed;
}
