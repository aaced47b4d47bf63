/*
 * Fills and places the parts common to reward record rows. setRecordModel turns a record into the
 * two texts and requests a layout; layoutSubviews places the hairline, while the texts wait for
 * layoutRewardAndTime, because their top is decided by the row that calls it.
 */
#include "UI/Reward/ZUVRewardRecordBaseCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UTF16.h"

NSMutableAttributedStringPtr ZUVRewardRecordBaseCell::rewardText(int64_t biAmount) {
    const std::string text = std::string(kRewardPrefix) + std::to_string(biAmount) + "个Pivra币";
    // Attributed string ranges count UTF-16 units, not bytes: the prefix is 3 units but 9 bytes in
    // UTF-8. For an amount of 10 the text has 12 units, so the accent colour covers the 9 units
    // from index 3.
    const std::size_t prefix = UTF16::length(kRewardPrefix);
    return NSMutableAttributedString_Extention::attributeString(
        text, MakeSystemFont(12), NSMakeRange(prefix, UTF16::length(text) - prefix), kAmountColour);
}

double ZUVRewardRecordBaseCell::pictureWidth() { return ZUVCommonDefine::changeWidth(150); }

double ZUVRewardRecordBaseCell::textLeft() { return kMargin + pictureWidth() + kMargin; }

bool ZUVRewardRecordBaseCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::whiteColor());
    rewardPivrabiLabel_ = UILabel::create();
    rewardPivrabiLabel_->setFont(MakeSystemFont(12));
    rewardPivrabiLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kQuietColour));
    contentView()->addSubview(rewardPivrabiLabel_);
    timeLabel_ = UILabel::create();
    timeLabel_->setFont(MakeSystemFont(12));
    timeLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kQuietColour));
    contentView()->addSubview(timeLabel_);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    contentView()->addSubview(lineView_);
    return true;
}

void ZUVRewardRecordBaseCell::setRecordModel(const std::shared_ptr<ZUVRewardRecordModel>& record) {
    recordModel_ = record;
    // A null record shows an amount of 0 and an empty time, so a reused cell keeps nothing from
    // its former record.
    rewardPivrabiLabel_->setAttributedText(rewardText(record ? record->biAmount : 0));
    timeLabel_->setText(record ? record->rewardTime() : std::string());
    setNeedsLayout();
}

double ZUVRewardRecordBaseCell::rewardHeight() const { return rewardPivrabiLabel_->font()->lineHeight(); }

void ZUVRewardRecordBaseCell::layoutRewardAndTime(double top) {
    const double left = textLeft();
    // A cell not yet sized would give a negative width here, so it stops at 0.
    const double width = std::max(0.0, contentView()->bounds().size.width - left - kMargin);
    rewardPivrabiLabel_->setFrame(CGRectMake(left, top, width, rewardHeight()));
    const double timeHeight = timeLabel_->font()->lineHeight();
    timeLabel_->setFrame(CGRectMake(left, top + rewardHeight() + kTimeGap, width, timeHeight));
}

void ZUVRewardRecordBaseCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    lineView_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}
