#include "UICollectionViewCell.h"

std::shared_ptr<UICollectionViewCell> UICollectionViewCell::create(CGRect frame) {
    return createObject<UICollectionViewCell>([&](UICollectionViewCell& cell) { return cell.initWithFrame(frame); });
}

bool UICollectionViewCell::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    setLaysOutSubtreeAlone(true);
    contentView_ = UIView::create(bounds());
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
    return true;
}

void UICollectionViewCell::setBackgroundView(const UIViewPtr& view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view) {
        insertSubviewAtIndex(view, 0);
        view->setFrame(bounds());
    }
}

void UICollectionViewCell::setSelectedBackgroundView(const UIViewPtr& view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateSelectionLook();
}

void UICollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateSelectionLook();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void UICollectionViewCell::updateSelectionLook() {
    if (!selectedBackgroundView_) return;
    if (selected_ || highlighted_) {
        if (selectedBackgroundView_->superview().get() != this) insertSubviewBelowSubview(selectedBackgroundView_, contentView_);
        selectedBackgroundView_->setFrame(bounds());
    } else {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void UICollectionViewCell::prepareForReuse() {
    UICollectionReusableView::prepareForReuse();
    setSelected(false);
    setHighlighted(false);
}

void UICollectionViewCell::layoutSubviews() {
    UICollectionReusableView::layoutSubviews();
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) selectedBackgroundView_->setFrame(bounds());
}
