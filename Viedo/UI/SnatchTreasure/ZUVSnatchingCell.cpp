/*
 * Shows a running issue in a table cell, with its counts, a progress bar and a reward button on
 * top of what the base cell provides. The subviews are made once in initWithStyle, setTreasureInfo
 * fills them for each issue, and layoutSubviews places them from the sizes their texts then need.
 * The table's row height comes from the static heightForCellWithItemInfo, which needs no cell and
 * so has to agree with the layout.
 */
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"

#include <algorithm>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UTF16.h"

namespace {

// The counts' font: a 31st of the screen's width.
double snatchingCountFontSize() { return UIScreen::mainScreen()->bounds().size.width / 31; }

// The bound of 1000 by 1000 is just ample room, so the label reports the natural size of its text.
CGSize snatchingLabelSize(const std::shared_ptr<UILabel>& label) { return label->sizeThatFits(CGSizeMake(1000, 1000)); }

}  // namespace

bool ZUVSnatchingCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVSnatchIssueCell::initWithStyle(style, reuseIdentifier)) return false;
    rewardButton_ = UIButton::create();
    rewardButton_->setTitle("打赏", UIControlStateNormal);
    rewardButton_->titleLabel()->setFont(MakeSystemFont(12));
    rewardButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kRedColour), UIControlStateNormal);
    rewardButton_->layer()->setBorderWidth(1);
    rewardButton_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kRedColour));
    rewardButton_->layer()->setCornerRadius(3);
    // The name must match the key in lookupAction, which has no colon although the method takes a
    // sender.
    rewardButton_->addTarget(shared_from_this(), "clickedButton", UIControlEventTouchUpInside);
    contentView()->addSubview(rewardButton_);

    openProgressView_ = ZUVOpenProgressView::create();
    contentView()->addSubview(openProgressView_);

    totalNeedLabel_ = UILabel::create();
    totalNeedLabel_->setFont(MakeSystemFont(snatchingCountFontSize()));
    contentView()->addSubview(totalNeedLabel_);

    remainLabel_ = UILabel::create();
    remainLabel_->setFont(MakeSystemFont(snatchingCountFontSize()));
    remainLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kQuietColour));
    contentView()->addSubview(remainLabel_);
    return true;
}

double ZUVSnatchingCell::heightForCellWithItemInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    // A null issue or a closed grid gives 122. That constant stands for everything above the grid,
    // so moving rows in layoutSubviews means revisiting it.
    return kCollapsedHeight + (issue ? issue->joinNumsHeight() : 0);
}

void ZUVSnatchingCell::setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    treasureInfo_ = issue;
    const int64_t total = issue ? issue->totalCnt : 0;
    const std::string needed = "总需要" + std::to_string(total) + "份";
    // The range skips the three leading characters and covers the number and the unit after it: a
    // total of 100 makes 7 UTF-16 units and the range (3, 4). The length is counted in UTF-16
    // units because attributed string ranges are, while the std::string's size counts bytes.
    totalNeedLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        needed, MakeSystemFont(snatchingCountFontSize()), NSMakeRange(3, UTF16::length(needed) - 3), kRedColour, kQuietColour));
    remainLabel_->setText("剩余" + std::to_string(issue ? issue->remainCnt : 0) + "份");
    // No copies needed: nothing to divide by, the bar keeps what it showed.
    if (issue && issue->updateProgress()) openProgressView_->setProgress(issue->progress);
    // Set in both directions, since a reused cell may still carry the state of its previous issue.
    rewardButton_->setHidden(!issue || issue->remainCnt == 0);
    fillCommon(issue);
}

void ZUVSnatchingCell::layoutSubviews() {
    ZUVSnatchIssueCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    treasureImageView()->setFrame(CGRectMake(kMargin, kMargin, kPictureSide, kPictureSide));
    const double titleLeft = kMargin + kPictureSide + kMargin;
    // The widths are kept from going negative while the content view is still too narrow, for
    // instance at width 0.
    const double titleWidth = std::max(0.0, width - titleLeft - kMargin);
    const double titleHeight = treasureTitleLabel()->sizeThatFits(CGSizeMake(titleWidth, 1000)).height;
    treasureTitleLabel()->setFrame(CGRectMake(titleLeft, kMargin, titleWidth, titleHeight));

    const double buttonLeft = width - kMargin - kButtonWidth;
    rewardButton_->setFrame(CGRectMake(buttonLeft, kButtonTop, kButtonWidth, kButtonHeight));
    // The button's bottom edge, 51 + 28 = 79, is the line the rest hangs on: the bar runs from 75
    // to 79, flush with the button and ending one margin before it, also when the button is
    // hidden.
    const double barBottom = kButtonTop + kButtonHeight;
    openProgressView_->setFrame(
        CGRectMake(titleLeft, barBottom - kBarHeight, std::max(0.0, buttonLeft - kMargin - titleLeft), kBarHeight));

    const CGSize needed = snatchingLabelSize(totalNeedLabel_);
    // Both count labels end at 79 - 4 - 9 = 66, nine points above the bar, one at its left end and
    // the other at its right.
    const double neededBottom = barBottom - kBarHeight - 9;
    totalNeedLabel_->setFrame(CGRectMake(titleLeft, neededBottom - needed.height, needed.width, needed.height));
    const CGSize remain = snatchingLabelSize(remainLabel_);
    remainLabel_->setFrame(
        CGRectMake(buttonLeft - kMargin - remain.width, neededBottom - remain.height, remain.width, remain.height));
    const CGSize joined = snatchingLabelSize(joinLabel());
    joinLabel()->setFrame(CGRectMake(titleLeft, barBottom + kMargin, joined.width, joined.height));

    const double checkTop = barBottom + kMargin;
    const double checkWidth = checkSnatchNumBtn()->sizeThatFits(CGSizeMake(1000, kCheckButtonHeight)).width;
    checkSnatchNumBtn()->setFrame(CGRectMake(width - kMargin - checkWidth, checkTop, checkWidth, kCheckButtonHeight));
    // The grid of numbers starts five points below the check button, so it grows downwards without
    // moving anything above it.
    placeGridAndLine(checkTop + kCheckButtonHeight + 5);
}

void ZUVSnatchingCell::clickedButton(const NSObjectPtr&) { sendCellAction(ZUVSnatchCellActionReward); }

bool ZUVSnatchingCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSnatchingCell> actions{{"clickedButton", &ZUVSnatchingCell::clickedButton}};
    return actions.find(this, name, handler) || ZUVSnatchIssueCell::lookupAction(name, handler);
}
