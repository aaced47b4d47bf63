/*
 * Builds a transparent cell whose base view is pinned to the content view's edges, so the dot
 * follows the cell's size; colour and rounding are left to whoever configures the cell.
 */
#include "Common/Carousel/ZUVPageControlCell.h"

#include "ConstraintMaker.h"

std::shared_ptr<ZUVPageControlCell> ZUVPageControlCell::create(CGRect frame) {
    return createObject<ZUVPageControlCell>([&](ZUVPageControlCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVPageControlCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    baseView_ = UIView::create();
    contentView()->addSubview(baseView_);
    baseView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(contentView()); });
    return true;
}
