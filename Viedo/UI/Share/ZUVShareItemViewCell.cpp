/*
 * Builds a picture and a centred caption into a collection cell, then places both from the cell's
 * bounds on each layout pass, so neither needs a frame at creation.
 */
#include "UI/Share/ZUVShareItemViewCell.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVShareItemViewCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    imageView_ = UIImageView::create();
    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(kFontSize));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(imageView_);
    contentView()->addSubview(labelDesc_);
    return true;
}

void ZUVShareItemViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const double width = bounds().size.width;
    imageView_->setFrame(CGRectMake(0, 0, width, width));
    // In a cell 60 wide the label starts at x -10 and y 70 and is 80 wide.
    labelDesc_->setFrame(
        CGRectMake(-kTitleOverhang, width + kTitleGap, width + 2 * kTitleOverhang, kTitleHeight));
}
