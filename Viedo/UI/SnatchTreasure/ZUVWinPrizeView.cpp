/*
 * Builds the winner block and lays it out by hand. setupWinnerView() makes the subviews during
 * initialisation, setPrizeWinner() writes a winner's values into them, and layoutSubviews() fits
 * the text column between the avatar and the stamp. The copies line is made of two labels, a fixed
 * caption and a count, so the place of the count depends on the measured caption.
 */
#include "UI/SnatchTreasure/ZUVWinPrizeView.h"

#include <algorithm>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"
#include "UTF16.h"

namespace {

std::shared_ptr<UILabel> smallLabel(double size, uint32_t colour) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(size));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    return label;
}

// The size the text needs, with the width held to `widthLimit`: a text 60 wide under a limit of 40
// gives 40, and a negative limit gives 0. The callers take just the width, as their line heights
// are fixed.
CGSize fitted(const std::shared_ptr<UILabel>& label, double widthLimit) {
    CGSize size = label->sizeThatFits(CGSizeMake(widthLimit, 1000));
    size.width = std::min(size.width, std::max(0.0, widthLimit));
    return size;
}

}  // namespace

bool ZUVWinPrizeView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setupWinnerView();
    return true;
}

void ZUVWinPrizeView::setupWinnerView() {
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBoxColour));
    // Avatar and stamp are placed by their own sizes, so in a frame lower than they are, such as
    // the default zero frame, they would draw outside the box.
    setClipsToBounds(true);
    winnerImageView_ = UIImageView::create();
    winnerImageView_->setImage(UIImage::imageNamed("db_winprize_other"));
    addSubview(winnerImageView_);
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half the side, 25 of 50, makes the square a circle. The picture is cut to it by the clipping
    // set next.
    headIconView_->layer()->setCornerRadius(kAvatarSide / 2);
    headIconView_->setClipsToBounds(true);
    addSubview(headIconView_);
    nickLabel_ = smallLabel(14, kNickColour);
    addSubview(nickLabel_);
    captionLabel_ = smallLabel(11, kQuietColour);
    captionLabel_->setText(kCaption);
    addSubview(captionLabel_);
    joinCountLabel_ = smallLabel(11, kQuietColour);
    addSubview(joinCountLabel_);
    luckNumLabel_ = smallLabel(11, kQuietColour);
    addSubview(luckNumLabel_);
    openTimeLabel_ = smallLabel(11, kQuietColour);
    addSubview(openTimeLabel_);
    // Comes last because it writes into the views made above; it gives the block its empty state
    // until a winner is set.
    setPrizeWinner(nullptr);
}

void ZUVWinPrizeView::setPrizeWinner(const std::shared_ptr<ZUVPrizeWinner>& winner) {
    prizeWinner_ = winner;
    winnerImageView_->setImage(UIImage::imageNamed(winner && winner->state() ? "db_winprize_self" : "db_winprize_other"));
    // The placeholder head goes with a winner alone, so an empty block does not look as if
    // somebody had won.
    UIImageView_ImageLoading::setImageWithURL(headIconView_, winner ? ZUVSnatchPictureURL(winner->head) : std::nullopt,
                                              winner ? UIImage::imageNamed("placeholder_head") : nullptr);
    nickLabel_->setText(winner ? winner->nick : std::string());
    const std::string copies = std::to_string(winner ? winner->joinCnt : 0);
    // The number leads this text, so its range starts at 0: 12 copies read "12份" with {0, 2} in
    // the number colour.
    joinCountLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        copies + "份", MakeSystemFont(11), NSMakeRange(0, UTF16::length(copies)), kNumberColour, kQuietColour));
    const std::string lucky = std::string(kLuckyCaption) + std::to_string(winner ? winner->luckyNumber : 0);
    // Here the number follows the caption, whose length is its offset: the caption is 5 UTF-16
    // units, so the number 10000007 gets the range {5, 8}.
    const int64_t captionLength = UTF16::length(kLuckyCaption);
    luckNumLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        lucky, MakeSystemFont(11), NSMakeRange(captionLength, UTF16::length(lucky) - captionLength), kNumberColour,
        kQuietColour));
    openTimeLabel_->setText(winner ? winner->openTime() : std::string());
    // The count label's width follows its text, so new values need a new layout.
    setNeedsLayout();
}

void ZUVWinPrizeView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const CGRect stamp = CGRectMake(size.width - kMargin - kStampWidth, (size.height - kStampHeight) / 2, kStampWidth,
                                    kStampHeight);
    winnerImageView_->setFrame(stamp);
    const CGRect avatar = CGRectMake(kMargin, (size.height - kAvatarSide) / 2, kAvatarSide, kAvatarSide);
    headIconView_->setFrame(avatar);
    const double left = CGRectGetMaxX(avatar) + kMargin;
    // What is left between avatar and stamp. At a width of 320 the stamp starts at 238 and the
    // text at 70, which leaves 158; a very narrow box gives 0.
    const double width = std::max(0.0, stamp.origin.x - kMargin - left);
    nickLabel_->setFrame(CGRectMake(left, avatar.origin.y, width, 14));
    const double captionTop = avatar.origin.y + 14 + 5;
    const CGSize caption = fitted(captionLabel_, width);
    captionLabel_->setFrame(CGRectMake(left, captionTop, caption.width, 11));
    // Starts where the caption ends and gets the rest of the line.
    joinCountLabel_->setFrame(
        CGRectMake(left + caption.width, captionTop, fitted(joinCountLabel_, width - caption.width).width, 11));
    luckNumLabel_->setFrame(CGRectMake(left, captionTop + 11 + 5, fitted(luckNumLabel_, width).width, 11));
    // In the 90 point block the avatar starts at 20, so the four lines start at 20, 39, 55 and 71,
    // and the last ends at 82.
    openTimeLabel_->setFrame(CGRectMake(left, captionTop + 2 * (11 + 5), fitted(openTimeLabel_, width).width, 11));
}
