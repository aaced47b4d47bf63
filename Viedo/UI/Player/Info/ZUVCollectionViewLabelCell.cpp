/*
 * Builds a chip from a single label that fills the cell's content view, so the label's own
 * background serves as the chip's ground and the owner sets the text through the label.
 */
#include "UI/Player/Info/ZUVCollectionViewLabelCell.h"

#include "CALayer.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

bool ZUVCollectionViewLabelCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    label_ = UILabel::create();
    label_->setFont(MakeSystemFont(kFontSize));
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    label_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    label_->layer()->setCornerRadius(2.5);
    // Clipping makes the label's background follow the rounded corners.
    label_->setClipsToBounds(true);
    auto content = contentView();
    content->addSubview(label_);
    label_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content); });
    return true;
}
