/*
 * Shows one line of ready-made text in a label. setPrice displays the string exactly as given and
 * then requests layout, since layoutSubviews takes the label's height from its text.
 */
#include "UI/Wallet/Views/ZUVRechargeActionItemCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"

bool ZUVRechargeActionItemCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    priceLabel_ = UILabel::create();
    priceLabel_->setFont(MakeSystemFont(17));
    priceLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    contentView()->addSubview(priceLabel_);
    return true;
}

void ZUVRechargeActionItemCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const CGSize fitting = priceLabel_->sizeThatFits(CGSizeMake(area.size.width, area.size.height));
    // Starts 15 from the left and reaches the right edge; max stops the width from going negative
    // in a cell narrower than 15.
    priceLabel_->setFrame(CGRectMake(15, 0, std::max(0.0, area.size.width - 15), fitting.height));
}

void ZUVRechargeActionItemCell::setPrice(const std::string& price) {
    price_ = price;
    priceLabel_->setText(price);
    setNeedsLayout();
}
