/*
 * Builds, fills and places one row of the past draws list. initWithStyle creates the subviews and
 * sets the texts that stay the same, setPrizeWinner writes the ones that change with the record,
 * and layoutSubviews measures the labels and places everything from those sizes. Because positions
 * depend on the texts, each new record asks for a new layout. A null record is allowed and shows
 * zeros, empty texts and the placeholder picture.
 */
#include "UI/SnatchTreasure/ZUVPastPublishCell.h"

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

namespace Attributed = NSMutableAttributedString_Extention;

constexpr const char* kLuckyPrefix = "幸运号码：";

std::shared_ptr<UILabel> makeLabel(const UIViewPtr& host, double fontSize, uint32_t colour) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(fontSize));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    host->addSubview(label);
    return label;
}

// The 1000 by 1000 limit is far larger than the row, so short texts report their natural one-line
// size.
CGSize fittingSize(const std::shared_ptr<UILabel>& label) { return label->sizeThatFits(CGSizeMake(1000, 1000)); }

}  // namespace

bool ZUVPastPublishCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    auto content = contentView();
    issueLabel_ = makeLabel(content, 12, kGreyColour);
    winnerTitleLabel_ = makeLabel(content, 12, kGreyColour);
    winnerTitleLabel_->setText("获奖者");
    winnerImageView_ = UIImageView::create();
    content->addSubview(winnerImageView_);
    headIconView_ = UIImageView::create();
    // Aspect fill covers the square without distorting a picture of another shape; what sticks out
    // is cut off by the clipping below.
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half of the 50 point side, 25, turns the square into a circle. The radius shapes the picture
    // only together with setClipsToBounds.
    headIconView_->layer()->setCornerRadius(kAvatarSide / 2);
    headIconView_->setClipsToBounds(true);
    content->addSubview(headIconView_);
    nickLabel_ = makeLabel(content, 14, kNickColour);
    joinTitleLabel_ = makeLabel(content, 11, kQuietColour);
    joinTitleLabel_->setText("本期参与：");
    joinCountLabel_ = makeLabel(content, 11, kQuietColour);
    luckNumLabel_ = makeLabel(content, 11, kQuietColour);
    openTimeLabel_ = makeLabel(content, 11, kQuietColour);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    content->addSubview(lineView_);
    return true;
}

// Rewrites every part that depends on the record, so a reused cell shows nothing of the row it
// held before. With a null winner the issue reads "第0期" and the badge is the one for other people.
void ZUVPastPublishCell::setPrizeWinner(const std::shared_ptr<ZUVPrizeWinner>& winner) {
    prizeWinner_ = winner;
    const int64_t issue = winner ? winner->issue : 0;
    issueLabel_->setText("第" + std::to_string(issue) + "期");
    // A null winner passes no URL, which leaves the placeholder as the picture to show.
    UIImageView_ImageLoading::setImageWithURL(headIconView_, winner ? ZUVSnatchPictureURL(winner->head) : std::nullopt,
                                              UIImage::imageNamed("placeholder_head"));
    nickLabel_->setText(winner ? winner->nick : std::string());
    const std::string copies = std::to_string(winner ? winner->joinCnt : 0);
    // Attributed string ranges count UTF-16 units, not the bytes of the std::string. For 12 copies
    // the text is "12份" and the range (0, 2) colours the digits only.
    joinCountLabel_->setAttributedText(Attributed::attributeString(copies + "份", MakeSystemFont(11),
                                                                   NSMakeRange(0, UTF16::length(copies)), kRedColour));
    const std::string lucky = std::to_string(winner ? winner->luckyNumber : 0);
    // The prefix is 5 UTF-16 units but 15 bytes in UTF-8, so its size() would put the red in the
    // wrong place. A lucky number of 10000023 gives the range (5, 8).
    luckNumLabel_->setAttributedText(
        Attributed::attributeString(std::string(kLuckyPrefix) + lucky, MakeSystemFont(11),
                                    NSMakeRange(UTF16::length(kLuckyPrefix), UTF16::length(lucky)), kRedColour));
    openTimeLabel_->setText(winner ? winner->openTime() : std::string());
    winnerImageView_->setImage(UIImage::imageNamed(winner && winner->state() ? kSelfBadge : kOtherBadge));
    // The label widths and the rows below the nickname follow from the new texts, so the old
    // frames no longer fit.
    setNeedsLayout();
}

void ZUVPastPublishCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const CGSize issueSize = fittingSize(issueLabel_);
    issueLabel_->setFrame(CGRectMake(10, 15, issueSize.width, issueSize.height));
    const CGSize titleSize = fittingSize(winnerTitleLabel_);
    // Starts 5 after the measured issue text, so a longer issue number moves it to the right.
    winnerTitleLabel_->setFrame(CGRectMake(10 + issueSize.width + 5, 15, titleSize.width, titleSize.height));

    // The winner area: below the issue line to the bottom.
    const double areaTop = 15 + issueSize.height;
    // The badge is centred in this area. In a row 119 high with an issue line of 15, the area runs
    // from 30 for 89 points and the badge's top is 30 + (89 - 73.5) / 2 = 37.75.
    const double areaHeight = std::max(0.0, size.height - areaTop);
    const double badgeLeft = size.width - 15 - kBadgeWidth;
    winnerImageView_->setFrame(
        CGRectMake(badgeLeft, areaTop + (areaHeight - kBadgeHeight) / 2, kBadgeWidth, kBadgeHeight));
    const double avatarTop = areaTop + 15;
    headIconView_->setFrame(CGRectMake(10, avatarTop, kAvatarSide, kAvatarSide));
    const double left = 10 + kAvatarSide + 10;
    const double nickHeight = fittingSize(nickLabel_).height;
    // The nickname is the text of open length, so it is held to end 10 before the badge. At a
    // width of 320 the badge starts at 233 and the nickname gets 233 - 10 - 70 = 153.
    nickLabel_->setFrame(CGRectMake(left, avatarTop, std::max(0.0, badgeLeft - 10 - left), nickHeight));
    // Each line below hangs on the one above. With the avatar at 45 and a nickname 17 high, the
    // lines start at 67, 83 and 99, and the last ends at 110, inside the row's 119.
    const double joinTop = avatarTop + nickHeight + 5;
    const double joinTitleWidth = fittingSize(joinTitleLabel_).width;
    joinTitleLabel_->setFrame(CGRectMake(left, joinTop, joinTitleWidth, kSmallLineHeight));
    joinCountLabel_->setFrame(
        CGRectMake(left + joinTitleWidth, joinTop, fittingSize(joinCountLabel_).width, kSmallLineHeight));
    const double luckyTop = joinTop + kSmallLineHeight + 5;
    luckNumLabel_->setFrame(CGRectMake(left, luckyTop, fittingSize(luckNumLabel_).width, kSmallLineHeight));
    const double timeTop = luckyTop + kSmallLineHeight + 5;
    openTimeLabel_->setFrame(CGRectMake(left, timeTop, fittingSize(openTimeLabel_).width, kSmallLineHeight));
    lineView_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}
