/*
 * Fills a row for one issue with its picture, title, progress and a button, and hands taps on the
 * button to a callback. setTreasureInfo has the issue work out its progress first, then feeds that
 * one value to both the text and the bar. layoutSubviews hangs the title from the picture's top
 * and places the button, bar and progress text upwards from the bottom edge.
 */
#include "UI/SnatchTreasure/ZUVAllSnatchTreasureCell.h"

#include <algorithm>
#include <cmath>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"
#include "UI/SnatchTreasure/ZUVSnatchRowParts.h"
#include "UTF16.h"

namespace {

constexpr const char* kProgressPrefix = "开奖进度";
constexpr double kProgressFont = 12;
constexpr double kProgressGap = 9;

}  // namespace

bool ZUVAllSnatchTreasureCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    treasureImageView_ = ZUVSnatchPrizePicture(contentView());
    treasureTitleLabel_ = ZUVSnatchIssueTitle(contentView());

    goRewardButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    goRewardButton_->setTitle(kButtonTitle, UIControlStateNormal);
    goRewardButton_->titleLabel()->setFont(MakeSystemFont(12));
    goRewardButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kRedColour), UIControlStateNormal);
    goRewardButton_->layer()->setBorderWidth(1);
    goRewardButton_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kRedColour));
    goRewardButton_->layer()->setCornerRadius(3);
    goRewardButton_->setClipsToBounds(true);
    // The name has no colon and must match the one in lookupAction.
    goRewardButton_->addTarget(shared_from_this(), "clickedButton", UIControlEventTouchUpInside);
    contentView()->addSubview(goRewardButton_);

    openProgressView_ = ZUVOpenProgressView::create();
    contentView()->addSubview(openProgressView_);

    progressTitleLabel_ = UILabel::create();
    progressTitleLabel_->setFont(MakeSystemFont(kProgressFont));
    contentView()->addSubview(progressTitleLabel_);

    sepLine_ = UIView::create();
    sepLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    contentView()->addSubview(sepLine_);
    return true;
}

// Gives 1% for 0.4, 37% for 37.8 and 0% for 0.
std::string ZUVAllSnatchTreasureCell::progressText(double progress) {
    // Cut towards zero; a start of a sale never reads as 0%. A reply's own
    // progress (no copies needed) may be anything: it is held to a whole
    // number that fits.
    if (std::isnan(progress)) progress = 0;
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined; 1e9 fits a 32-bit int. NaN would pass through the clamp, so it is replaced above.
    const int shown = progress > 0 && progress < 1 ? 1 : static_cast<int>(std::trunc(std::clamp(progress, -1e9, 1e9)));
    return std::string(kProgressPrefix) + std::to_string(shown) + "%";
}

// A null issue empties the row: no picture address, no title, a progress of 0 and no button. This
// matters when a cell is reused.
void ZUVAllSnatchTreasureCell::setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    treasureInfo_ = issue;
    UIImageView_ImageLoading::setImageWithURL(treasureImageView_, issue ? ZUVSnatchPictureURL(issue->img) : std::nullopt);
    treasureTitleLabel_->setText(issue ? issue->title : std::string());
    // Must come before progress is read, or the row would show the issue's earlier value. It acts
    // on the shared issue, not on a copy.
    if (issue) issue->updateProgress();
    const double progress = issue ? issue->progress : 0;
    const std::string text = progressText(progress);
    // Ranges count UTF-16 units, not the bytes of a std::string: the prefix is 4 units but 12
    // bytes in UTF-8. With 37% the text has 7 units, so the range starts at 4 and is 3 long,
    // covering just the number and its sign.
    const std::size_t prefix = UTF16::length(kProgressPrefix);
    progressTitleLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        text, MakeSystemFont(kProgressFont), NSMakeRange(prefix, UTF16::length(text) - prefix), kRedColour,
        kQuietColour));
    // The bar takes the uncut value, so at 0.4 the text reads 1% while the bar is given 0.4.
    openProgressView_->setProgress(progress);
    // Nothing is left to buy when no copies remain, so the button goes; layoutSubviews still keeps
    // its space.
    goRewardButton_->setHidden(!issue || issue->remainCnt == 0);
    setNeedsLayout();
}

void ZUVAllSnatchTreasureCell::setSepLineShow(bool show) {
    sepLineShow_ = show;
    sepLine_->setHidden(!show);
}

void ZUVAllSnatchTreasureCell::layoutSubviews() {
    ZUVBaseCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // Centres the picture in the row's height; the title starts at the same top.
    const double pictureTop = (size.height - kPictureSide) / 2;
    treasureImageView_->setFrame(CGRectMake(kMargin, pictureTop, kPictureSide, kPictureSide));
    const double titleLeft = kMargin + kPictureSide + kMargin;
    const double titleWidth = std::max(0.0, size.width - titleLeft - kMargin);
    // The height is measured at the width the title will really have, so a title that wraps gets
    // the room its lines need.
    const double titleHeight = treasureTitleLabel_->sizeThatFits(CGSizeMake(titleWidth, 1000)).height;
    treasureTitleLabel_->setFrame(CGRectMake(titleLeft, pictureTop, titleWidth, titleHeight));

    const double buttonLeft = size.width - kMargin - kButtonWidth;
    // Shared bottom edge of the button and the bar. The bar runs from the title's left to one
    // margin short of the button, and is held to 0 when a narrow row leaves no room.
    const double buttonBottom = size.height - kButtonBottom;
    goRewardButton_->setFrame(CGRectMake(buttonLeft, buttonBottom - kButtonHeight, kButtonWidth, kButtonHeight));
    openProgressView_->setFrame(CGRectMake(titleLeft, buttonBottom - kBarHeight,
                                           std::max(0.0, buttonLeft - kMargin - titleLeft), kBarHeight));
    // Takes its natural size, so a longer percentage widens the label; setTreasureInfo asks for a
    // new layout for this reason.
    const CGSize text = progressTitleLabel_->sizeThatFits(CGSizeMake(1000, 1000));
    progressTitleLabel_->setFrame(
        CGRectMake(titleLeft, buttonBottom - kBarHeight - kProgressGap - text.height, text.width, text.height));
    sepLine_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}

// Passes the cell itself, so one handler can serve many rows. Without a handler the tap does
// nothing.
void ZUVAllSnatchTreasureCell::clickedButton(const NSObjectPtr&) {
    if (ClickedGoRewardButton)
        ClickedGoRewardButton(std::static_pointer_cast<ZUVAllSnatchTreasureCell>(shared_from_this()));
}

// The cell's own action is tried first, then the base's.
bool ZUVAllSnatchTreasureCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAllSnatchTreasureCell> actions{{"clickedButton", &ZUVAllSnatchTreasureCell::clickedButton}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}
