/*
 * Shows one person's join record in a table cell. setJoinUser refills all the content, so a reused
 * cell keeps nothing of its previous person, and then asks for layout. layoutSubviews measures the
 * coloured count text, because the time label begins where that text ends.
 */
#include "UI/SnatchTreasure/ZUVJoinRecordCell.h"

#include <algorithm>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"
#include "UTF16.h"

bool ZUVJoinRecordCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half the side makes the square picture a circle; the clipping on the next line cuts the
    // image to it.
    headIconView_->layer()->setCornerRadius(kAvatarSide / 2);
    headIconView_->setClipsToBounds(true);
    contentView()->addSubview(headIconView_);
    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(14));
    nickLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kNickColour));
    contentView()->addSubview(nickLabel_);
    joinCountLabel_ = UILabel::create();
    joinCountLabel_->setFont(MakeSystemFont(11));
    contentView()->addSubview(joinCountLabel_);
    timeLabel_ = UILabel::create();
    timeLabel_->setFont(MakeSystemFont(11));
    timeLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kQuietColour));
    contentView()->addSubview(timeLabel_);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    contentView()->addSubview(lineView_);
    return true;
}

// Null is accepted and gives the placeholder picture, an empty name and time, and "参与0份".
void ZUVJoinRecordCell::setJoinUser(const std::shared_ptr<ZUVPrizeWinner>& joinUser) {
    joinUser_ = joinUser;
    UIImageView_ImageLoading::setImageWithURL(headIconView_, joinUser ? ZUVSnatchPictureURL(joinUser->head) : std::nullopt,
                                              UIImage::imageNamed("placeholder_head"));
    nickLabel_->setText(joinUser ? joinUser->nick : std::string());
    const int64_t copies = joinUser ? joinUser->joinCnt : 0;
    const std::string joined = "参与" + std::to_string(copies) + "份";
    // The range marks only the digits: they start after the two characters of "参与", so 15 copies
    // give location 2 and length 2. A change to the prefix needs a new start here.
    joinCountLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        joined, MakeSystemFont(11), NSMakeRange(2, UTF16::length(std::to_string(copies))), kNumberColour, kQuietColour));
    timeLabel_->setText(joinUser ? joinUser->joinTime() : std::string());
    setNeedsLayout();
}

void ZUVJoinRecordCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    headIconView_->setFrame(CGRectMake(10, (size.height - kAvatarSide) / 2, kAvatarSide, kAvatarSide));
    const double left = 10 + kAvatarSide + 10;
    // With the 10 point margins and the 50 point avatar the text starts at 70, which leaves 240 in
    // a cell 320 wide. The lower bound of 0 keeps very narrow cells from getting a negative width.
    const double room = std::max(0.0, size.width - left - 10);
    nickLabel_->setFrame(CGRectMake(left, 20, room, 14));
    const double countWidth = std::min(joinCountLabel_->sizeThatFits(CGSizeMake(1000, 1000)).width, room);
    joinCountLabel_->setFrame(CGRectMake(left, 20 + 14 + 5, countWidth, 11));
    const double timeLeft = left + countWidth + 5;
    // The time takes what the count leaves. In a cell 320 wide, a count 40 wide puts the time at
    // 115 with a width of 195.
    timeLabel_->setFrame(CGRectMake(timeLeft, 20 + 14 + 5, std::max(0.0, size.width - timeLeft - 10), 11));
    // Lies inside the bottom edge, at 69.5 for a height of 70.
    lineView_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}
