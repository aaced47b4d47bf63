/*
 * Builds one ranking row and positions its views by hand. initWithStyle creates the views once;
 * setRewardInfo and setNumber then refill them and request a new layout, because the nickname's
 * width and the rank's font both feed the frames that layoutSubviews computes. The avatar's tap
 * recogniser knows its action only by a string, which lookupAction resolves to
 * clickCellPersonHead, and that passes on the entry last set.
 */
#include "UI/Reward/ZUVTopListCell.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"

namespace {

constexpr double kMargin = 10;
constexpr double kAmountGap = 5;

}  // namespace

double ZUVTopListCell::gradeFontSize(int64_t number) {
    if (number < 10) return 17;
    return number < 100 ? 16 : 15;
}

bool ZUVTopListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::whiteColor());
    gradeLabel_ = UILabel::create();
    gradeLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kGradeColour));
    // No rank is known yet; 0 falls in the one-digit class and gives 17, and setNumber chooses the
    // size again.
    gradeLabel_->setFont(UIFont::boldSystemFontOfSize(gradeFontSize(0)));
    gradeLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(gradeLabel_);
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half of the 40 point side gives a radius of 20, a full circle, but the image is cut to it
    // only because clipsToBounds is on.
    headIconView_->layer()->setCornerRadius(kHeadSide / 2);
    headIconView_->setClipsToBounds(true);
    // An image view ignores touches by default, so without this the recogniser below would never
    // fire.
    headIconView_->setUserInteractionEnabled(true);
    // shared_from_this needs a shared_ptr that already owns the cell, so this can't move into a
    // constructor. The string must match the key in lookupAction.
    headIconView_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickCellPersonHead:"));
    contentView()->addSubview(headIconView_);
    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(14));
    nickLabel_->setTextColor(UIColor::blackColor());
    nickLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(nickLabel_);
    coinImageView_ = UIImageView::create();
    coinImageView_->setImage(UIImage::imageNamed(kCoinImage));
    contentView()->addSubview(coinImageView_);
    biAmountLabel_ = UILabel::create();
    biAmountLabel_->setFont(MakeSystemFont(14));
    biAmountLabel_->setTextColor(UIColor::blackColor());
    biAmountLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(biAmountLabel_);
    return true;
}

// Everything is centred on the row's middle. Grade, avatar and nickname run from the left, the
// coin is set from the right, and the amount gets what remains. With a width of 320 and a nickname
// 80 wide, the nickname starts at 97, the coin at 290, and the amount spans 187 to 285.
void ZUVTopListCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double middle = size.height / 2;
    const double gradeHeight = gradeLabel_->font()->lineHeight();
    gradeLabel_->setFrame(CGRectMake(0, middle - gradeHeight / 2, kGradeWidth, gradeHeight));
    headIconView_->setFrame(CGRectMake(kGradeWidth, middle - kHeadSide / 2, kHeadSide, kHeadSide));
    const double nickLeft = kGradeWidth + kHeadSide + kMargin;
    const double nickHeight = nickLabel_->font()->lineHeight();
    // The width of 1000 lets the nickname be measured unwrapped; the cap is a third of the screen,
    // not of the cell, so a long name leaves room for the amount.
    const double nickWidth = std::min(nickLabel_->sizeThatFits(CGSizeMake(1000, nickHeight)).width,
                                      UIScreen::mainScreen()->bounds().size.width / 3);
    nickLabel_->setFrame(CGRectMake(nickLeft, middle - nickHeight / 2, nickWidth, nickHeight));
    const double coinLeft = size.width - kMargin - kCoinSide;
    coinImageView_->setFrame(CGRectMake(coinLeft, middle - kCoinSide / 2, kCoinSide, kCoinSide));
    const double amountRight = coinLeft - kAmountGap;
    const double amountLeft = nickLeft + nickWidth + kMargin;
    const double amountHeight = biAmountLabel_->font()->lineHeight();
    // In a very narrow row the right edge falls left of the left one: at width 100 with an empty
    // nickname it is 65 against 107, and the width becomes 0 instead of -42.
    biAmountLabel_->setFrame(
        CGRectMake(amountLeft, middle - amountHeight / 2, std::max(0.0, amountRight - amountLeft), amountHeight));
}

// A null entry, or one without a person, still overwrites every view (placeholder, empty name,
// "0"), so a reused row shows nothing of its former entry.
void ZUVTopListCell::setRewardInfo(const std::shared_ptr<ZUVRewardInfo>& info) {
    rewardInfo_ = info;
    const auto& person = info ? info->rewardPersonInfo : nullptr;
    UIImageView_ImageLoading::setImageWithURL(headIconView_, person ? ZUVSnatchPictureURL(person->head) : std::nullopt,
                                              UIImage::imageNamed(kPlaceholderImage));
    nickLabel_->setText(person ? person->nick : std::string());
    biAmountLabel_->setText(std::to_string(person ? person->price : 0));
    setNeedsLayout();
}

void ZUVTopListCell::setNumber(int64_t number) {
    number_ = number;
    gradeLabel_->setText(std::to_string(number));
    // The frame's height comes from this font's line height, hence the layout request that
    // follows.
    gradeLabel_->setFont(UIFont::boldSystemFontOfSize(gradeFontSize(number)));
    setNeedsLayout();
}

void ZUVTopListCell::clickCellPersonHead(const NSObjectPtr&) {
    // The entry is read at the time of the tap, so a reused row reports its current one. It may be
    // null, which the block has to expect.
    if (blockPersonDidClick) blockPersonDidClick(rewardInfo_);
}

bool ZUVTopListCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVTopListCell> actions{{"clickCellPersonHead:", &ZUVTopListCell::clickCellPersonHead}};
    // The cell's own table is asked first; other names go on to the base class.
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}
