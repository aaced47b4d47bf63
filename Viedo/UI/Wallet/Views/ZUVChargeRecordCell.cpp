/*
 * Shows one charge record in a row laid out from the right edge inwards. setChargeRecordModel
 * writes the record's icon, title, time and coins into the views and requests layout;
 * layoutSubviews then measures the coin text and leaves the title and time the remaining width, so
 * a long amount narrows them. initWithStyle must have succeeded first, because the other methods
 * use the views without checking them.
 */
#include "UI/Wallet/Views/ZUVChargeRecordCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIColor.h"
#include "UIImage.h"

bool ZUVChargeRecordCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    payIcon_ = UIImageView::create();
    payIcon_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(payIcon_);
    payTitleLabel_ = UILabel::create();
    payTitleLabel_->setFont(MakeSystemFont(17));
    payTitleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    contentView()->addSubview(payTitleLabel_);
    timeLabel_ = UILabel::create();
    timeLabel_->setFont(MakeSystemFont(14));
    timeLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    contentView()->addSubview(timeLabel_);
    pivrabiIcon_ = UIImageView::createWithImage(UIImage::imageNamed("icon_pivrabi"));
    pivrabiIcon_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(pivrabiIcon_);
    pivrabiRecordLabel_ = UILabel::create();
    pivrabiRecordLabel_->setFont(MakeSystemFont(14));
    pivrabiRecordLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    pivrabiRecordLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(pivrabiRecordLabel_);
    separator_ = UIView::create();
    separator_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
    contentView()->addSubview(separator_);
    return true;
}

void ZUVChargeRecordCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const double middle = area.size.height / 2;
    payIcon_->setFrame(CGRectMake(15, 21, 24, 24));
    // Left margin, icon width and gap: the texts start at 54.
    const double textLeft = 15 + 24 + 15;
    const CGSize coins = pivrabiRecordLabel_->sizeThatFits(CGSizeMake(area.size.width, 20));
    pivrabiIcon_->setFrame(CGRectMake(area.size.width - 10 - 20, middle - 10, 20, 20));
    // In a row 320 wide the coin icon starts at 290 and the coin text ends at 280. A coin text 70
    // wide then starts at 210, and the title and time get 210 - 10 - 54 = 146.
    const double coinsRight = pivrabiIcon_->frame().origin.x - 10;
    pivrabiRecordLabel_->setFrame(CGRectMake(coinsRight - coins.width, middle - coins.height / 2, coins.width, coins.height));
    // Clamped at 0, since a very long amount could otherwise give a negative width.
    const double textWidth = std::max(0.0, coinsRight - coins.width - 10 - textLeft);
    const CGSize title = payTitleLabel_->sizeThatFits(CGSizeMake(textWidth, 30));
    payTitleLabel_->setFrame(CGRectMake(textLeft, 21, textWidth, title.height));
    const CGSize time = timeLabel_->sizeThatFits(CGSizeMake(textWidth, 30));
    // Stacked on the measured title: a title 20 high puts the time at 21 + 20 + 7 = 48.
    timeLabel_->setFrame(CGRectMake(textLeft, 21 + title.height + 7, textWidth, time.height));
    separator_->setFrame(CGRectMake(0, area.size.height - 0.5, area.size.width, 0.5));
}

void ZUVChargeRecordCell::setChargeRecordModel(const std::shared_ptr<ChargeRecordModel>& record) {
    // Returning before the assignment keeps chargeRecordModel_ and the labels on the same record.
    if (!record) return;
    chargeRecordModel_ = record;
    payIcon_->setImage(UIImage::imageNamed(record->payIconName()));
    payTitleLabel_->setText(record->payTitle());
    timeLabel_->setText(record->recordTime());
    // The plus sign is a fixed prefix, not derived from the value: 60 gives "+60Pivra币".
    pivrabiRecordLabel_->setText("+" + std::to_string(record->addedCoins) + "Pivra币");
    setNeedsLayout();
}
