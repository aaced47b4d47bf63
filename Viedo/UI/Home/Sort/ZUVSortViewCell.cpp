/*
 * Builds the cell's only subview during initialisation and pins all four of its edges to the
 * content view, so it follows whatever size the collection view gives the cell.
 */
#include "UI/Home/Sort/ZUVSortViewCell.h"

#include "ConstraintMaker.h"

std::shared_ptr<ZUVSortViewCell> ZUVSortViewCell::create(CGRect frame) {
    return createObject<ZUVSortViewCell>([&](ZUVSortViewCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVSortViewCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    sortSubView_ = ZUVSortSubView::create();
    contentView()->addSubview(sortSubView_);
    auto content = contentView();
    sortSubView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content); });
    return true;
}
