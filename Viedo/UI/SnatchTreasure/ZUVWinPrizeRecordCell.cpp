/*
 * Fills and lays out the table row of one won issue. initWithStyle() makes the subviews once,
 * setTreasureInfo() writes an issue's values into them, and layoutSubviews() places them by hand
 * from the content view's size. The title's measured height decides where the three small lines
 * below it start, so new data asks for a new layout. initWithStyle() has to succeed first, as the
 * other two use the subviews without a null check.
 */
#include "UI/SnatchTreasure/ZUVWinPrizeRecordCell.h"

#include <algorithm>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"
#include "UTF16.h"

namespace {

constexpr double kMargin = 10;
constexpr double kPictureTop = 15;
constexpr double kSmallLineHeight = 11;

std::shared_ptr<UILabel> smallLabel() {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(11));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(ZUVWinPrizeRecordCell::kQuietColour));
    return label;
}

// `prefix` then `number`, the number in red.
NSMutableAttributedStringPtr numberAfter(const std::string& prefix, int64_t number) {
    // Ranges in attributed text count UTF-16 units, while std::string counts bytes: "本期参与：" is 5
    // units but 15 bytes in UTF-8. For the number 12 the red range is {5, 2}.
    const std::string digits = std::to_string(number);
    return NSMutableAttributedString_Extention::attributeString(
        prefix + digits, MakeSystemFont(11), NSMakeRange(UTF16::length(prefix), UTF16::length(digits)),
        ZUVWinPrizeRecordCell::kRedColour);
}

}  // namespace

bool ZUVWinPrizeRecordCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    treasureImageView_ = UIImageView::create();
    treasureImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(treasureImageView_);
    treasureTitleLabel_ = UILabel::create();
    treasureTitleLabel_->setFont(MakeSystemFont(16));
    treasureTitleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kTitleColour));
    treasureTitleLabel_->setNumberOfLines(2);
    contentView()->addSubview(treasureTitleLabel_);
    joinCountLabel_ = smallLabel();
    luckNumLabel_ = smallLabel();
    openTimeLabel_ = smallLabel();
    for (const auto& label : {joinCountLabel_, luckNumLabel_, openTimeLabel_}) contentView()->addSubview(label);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    contentView()->addSubview(lineView_);
    return true;
}

// Null empties the row: no title, zero counts and a bare draw-time caption. Both cases write each
// label, because a reused cell would otherwise keep the text of its former row.
void ZUVWinPrizeRecordCell::setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    treasureInfo_ = issue;
    UIImageView_ImageLoading::setImageWithURL(treasureImageView_, issue ? ZUVSnatchPictureURL(issue->img) : std::nullopt,
                                              nullptr);
    treasureTitleLabel_->setText(issue ? issue->title : std::string());
    joinCountLabel_->setAttributedText(numberAfter("本期参与：", issue ? issue->joinCnt : 0));
    luckNumLabel_->setAttributedText(numberAfter("幸运号码：", issue ? issue->luckyNumber : 0));
    openTimeLabel_->setText("揭晓时间：" + (issue ? issue->openTime() : std::string()));
    // The new title may need one line or two, which moves the lines below it.
    setNeedsLayout();
}

void ZUVWinPrizeRecordCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    treasureImageView_->setFrame(CGRectMake(kMargin, kPictureTop, kPictureSide, kPictureSide));
    const double left = kMargin + kPictureSide + kMargin;
    // The text starts at 10 + 80 + 10 = 100, so a 320 point row leaves 210. The floor of 0 keeps a
    // row narrower than 110 from giving a negative width.
    const double width = std::max(0.0, size.width - left - kMargin);
    // The height the text needs, but no more than two lines of its font.
    const double titleHeight = std::min(treasureTitleLabel_->sizeThatFits(CGSizeMake(width, 1000)).height,
                                        treasureTitleLabel_->font()->lineHeight() * 2);
    treasureTitleLabel_->setFrame(CGRectMake(left, kPictureTop, width, titleHeight));
    // With a title 40 high the small lines start at 65, 81 and 97 and end at 108, inside the 111
    // of heightForCell().
    double top = kPictureTop + titleHeight + 10;
    for (const auto& label : {joinCountLabel_, luckNumLabel_, openTimeLabel_}) {
        label->setFrame(CGRectMake(left, top, width, kSmallLineHeight));
        top += kSmallLineHeight + 5;
    }
    lineView_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}
