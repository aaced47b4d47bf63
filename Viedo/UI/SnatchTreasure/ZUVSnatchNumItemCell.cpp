/*
 * Creates the grid item's single label once and stretches it over the content view at each layout
 * pass.
 */
#include "UI/SnatchTreasure/ZUVSnatchNumItemCell.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVSnatchNumItemCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    snatchNumLabel_ = UILabel::create();
    snatchNumLabel_->setFont(MakeSystemFont(12));
    snatchNumLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    // Only the starting alignment: the grid that fills the cell sets it again for each item.
    snatchNumLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(snatchNumLabel_);
    return true;
}

void ZUVSnatchNumItemCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    // The label is created without a frame, so it takes its size here, after the base class has
    // laid out.
    snatchNumLabel_->setFrame(contentView()->bounds());
}
