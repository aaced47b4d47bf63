// UIView: auto layout (constraints, intrinsic-size priorities, fitting
// sizes and the constraint builder).
#include "ConstraintMaker.h"
#include "LayoutEngine.h"
#include "NSLayoutConstraint.h"
#include "UIView.h"

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == translatesAutoresizingMask_) return;
    // The answer is read on both sides of the write, and the engine hears of it only when the
    // write flipped it.
    bool wasAlone = laysOutSubtreeAlone();
    translatesAutoresizingMask_ = translates;
    if (wasAlone != laysOutSubtreeAlone()) LayoutEngine::isolationChanged(*this);
    // The result may be null, and then there is no engine to mark; the view still asks for layout.
    if (auto* engine = LayoutEngine::existingEngineForTreeOf(*this)) engine->setNeedsUpdate();
    setNeedsLayout();
}

void UIView::setLaysOutSubtreeAlone(bool alone) {
    if (alone == laysOutSubtreeAlone_) return;
    // Compares the method's answer, not the bare flag, so a write that leaves the answer as it was
    // asks for layout without reporting an isolation change.
    bool wasAlone = laysOutSubtreeAlone();
    laysOutSubtreeAlone_ = alone;
    if (wasAlone != laysOutSubtreeAlone()) LayoutEngine::isolationChanged(*this);
    setNeedsLayout();
}

// The constraint joins the list of its own first item, which need not be this view, so adding it
// here equals setting it active.
void UIView::addConstraint(const NSLayoutConstraintPtr& constraint) {
    if (constraint) constraint->setActive(true);
}

// Deactivates the constraint whichever view receives the call, since setActive finds the list
// through the first item.
void UIView::removeConstraint(const NSLayoutConstraintPtr& constraint) {
    if (constraint) constraint->setActive(false);
}

// NSLayoutConstraint calls this on its first item after updating its own fields and list.
void UIView::constraintsDidChange() {
    LayoutEngine::engineForTreeOf(*this).setNeedsUpdate();
    setNeedsLayout();
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const {
    // Index 1 is vertical and 0 is everything else; the setters and the compression resistance
    // pair use the same mapping.
    return contentHugging_[axis == UILayoutConstraintAxisVertical ? 1 : 0];
}

void UIView::setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis) {
    // Stored as given, without the clamp that constraint priorities get, and the intrinsic size is
    // invalidated even when the value is unchanged.
    contentHugging_[axis == UILayoutConstraintAxisVertical ? 1 : 0] = priority;
    invalidateIntrinsicContentSize();
}

UILayoutPriority UIView::contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const {
    return compressionResistance_[axis == UILayoutConstraintAxisVertical ? 1 : 0];
}

void UIView::setContentCompressionResistancePriority(UILayoutPriority priority, UILayoutConstraintAxis axis) {
    compressionResistance_[axis == UILayoutConstraintAxisVertical ? 1 : 0] = priority;
    invalidateIntrinsicContentSize();
}

CGSize UIView::systemLayoutSizeFittingSize(CGSize targetSize) {
    // Both axes get the fitting-size level, a low priority, so the target size yields to stronger
    // constraints.
    return systemLayoutSizeFittingSizeWithHorizontalFittingPriority(targetSize, UILayoutPriorityFittingSizeLevel,
                                                                    UILayoutPriorityFittingSizeLevel);
}

CGSize UIView::systemLayoutSizeFittingSizeWithHorizontalFittingPriority(CGSize targetSize,
                                                                        UILayoutPriority horizontal,
                                                                        UILayoutPriority vertical) {
    return LayoutEngine::fittingSize(*this, targetSize, horizontal, vertical);
}

std::vector<NSLayoutConstraintPtr> UIView::installConstraints(const std::function<void(ConstraintMaker&)>& block,
                                                              bool updating, bool replacing) {
    // The maker lives only for this call and the block runs before install, so the block must not
    // keep a reference to the maker. A null block still reaches install, with nothing described.
    ConstraintMaker maker(sharedView());
    if (block) block(maker);
    return maker.install(updating, replacing);
}

std::vector<NSLayoutConstraintPtr> UIView::mas_makeConstraints(const std::function<void(ConstraintMaker&)>& block) {
    return installConstraints(block, false, false);
}

// Sets only the updating flag; mas_remakeConstraints sets only the replacing one, so install never
// gets both from these three methods.
std::vector<NSLayoutConstraintPtr> UIView::mas_updateConstraints(const std::function<void(ConstraintMaker&)>& block) {
    return installConstraints(block, true, false);
}

std::vector<NSLayoutConstraintPtr> UIView::mas_remakeConstraints(const std::function<void(ConstraintMaker&)>& block) {
    return installConstraints(block, false, true);
}
