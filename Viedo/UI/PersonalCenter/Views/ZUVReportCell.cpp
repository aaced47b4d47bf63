/*
 * Draws one report choice as a row with a selection icon and a title beside it. The views are
 * built once at creation, and showing an item only swaps the text and the icon.
 */
#include "UI/PersonalCenter/Views/ZUVReportCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/PersonalCenter/Model/ZUVReportItem.h"
#include "UIImage.h"

bool ZUVReportCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    const auto& content = contentView();
    // Starts with the unselected picture until an item is shown.
    imageViewIcon_ = UIImageView::createWithImage(UIImage::imageNamed(kUnselectedImage));
    content->addSubview(imageViewIcon_);
    imageViewIcon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(15);
        make.centerY.equalTo(content);
        make.size.equalTo(CGSizeMake(kIconSide, kIconSide));
    });

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(14));
    labelTitle_->setTextAlignment(NSTextAlignmentLeft);
    labelTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    content->addSubview(labelTitle_);
    labelTitle_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Tied to the icon's right edge, so the text starts at 15 + kIconSide + 10 from the cell's
        // left.
        make.left.equalTo(imageViewIcon_->mas_right()).offset(10);
        make.centerY.equalTo(content);
        make.right.equalTo(content);
    });
    return true;
}

void ZUVReportCell::showItem(const ZUVReportItem& item) {
    labelTitle_->setText(item.name);
    // Set for either state, so a reused cell does not keep the previous item's mark.
    imageViewIcon_->setImage(UIImage::imageNamed(item.selected ? kSelectedImage : kUnselectedImage));
}
