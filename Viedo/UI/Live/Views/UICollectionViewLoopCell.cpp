/*
 * Builds one image view over the content area and refits it on each layout pass, so the picture
 * follows the cell when its size changes after creation.
 */
#include "UI/Live/Views/UICollectionViewLoopCell.h"

std::shared_ptr<UICollectionViewLoopCell> UICollectionViewLoopCell::create(CGRect frame) {
    return createObject<UICollectionViewLoopCell>(
        [&](UICollectionViewLoopCell& cell) { return cell.initWithFrame(frame); });
}

bool UICollectionViewLoopCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    imageView_ = UIImageView::create(contentView()->bounds());
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill can overflow the view along one side; clipping cuts that part off.
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    return true;
}

void UICollectionViewLoopCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    imageView_->setFrame(contentView()->bounds());
}
