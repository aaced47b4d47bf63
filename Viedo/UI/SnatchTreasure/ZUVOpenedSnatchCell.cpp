/*
 * Builds, fills and places a list row for a drawn issue. The winner box and its four text lines
 * are made once in initWithStyle; setHisTreasureInfo rewrites their contents, so one cell can
 * serve issue after issue. layoutSubviews then stacks picture, title, number grid and box from the
 * content view's width. The row height is worked out apart from that layout, so a change to a
 * vertical size here needs a matching change in kCollapsedHeight.
 */
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"

#include <algorithm>
#include <string>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"

namespace {

std::shared_ptr<WinnerInfoView> addedWinnerLine(const UIViewPtr& box, const char* title, uint32_t colour) {
    auto line = WinnerInfoView::create();
    line->titleLabel()->setText(title);
    line->setContentColor(colour);
    box->addSubview(line);
    return line;
}

}  // namespace

bool ZUVOpenedSnatchCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVSnatchIssueCell::initWithStyle(style, reuseIdentifier)) return false;
    winnerBox_ = UIView::create();
    winnerBox_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBoxColour));
    contentView()->addSubview(winnerBox_);
    winnerImageView_ = UIImageView::create();
    winnerBox_->addSubview(winnerImageView_);
    winnerNickView_ = addedWinnerLine(winnerBox_, "获  奖  者", 0x386AA8);
    joinCountView_ = addedWinnerLine(winnerBox_, "参与份数", 0x333333);
    luckNumView_ = addedWinnerLine(winnerBox_, "幸运号码", 0xFF6969);
    openTimeView_ = addedWinnerLine(winnerBox_, "揭晓时间", 0x333333);
    return true;
}

// Static, so a height can be had without a cell. A null issue gives the collapsed height of 212.5.
double ZUVOpenedSnatchCell::heightForCellWithInfoItem(const std::shared_ptr<ZUVTreasureModel>& issue) {
    return kCollapsedHeight + (issue ? issue->joinNumsHeight() : 0);
}

// The issue is stored first, so shownIssue() already returns the new one while fillCommon runs.
// Each value is written even when the issue or its winner is null ("0份", "0" or empty text),
// otherwise a reused cell would keep the previous issue's winner.
void ZUVOpenedSnatchCell::setHisTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    hisTreasureInfo_ = issue;
    fillCommon(issue);
    // The conditional yields a temporary shared pointer; binding it to a const reference keeps it
    // alive to the end of the method.
    const auto& winner = issue ? issue->winInfo : nullptr;
    winnerNickView_->contentLabel()->setText(winner ? winner->nick : std::string());
    joinCountView_->contentLabel()->setText(std::to_string(winner ? winner->joinCnt : 0) + "份");
    luckNumView_->contentLabel()->setText(std::to_string(winner ? winner->luckyNumber : 0));
    openTimeView_->contentLabel()->setText(issue ? issue->openTime() : std::string());
    winnerImageView_->setImage(UIImage::imageNamed(winner && winner->state() ? "db_winprize_self" : "db_winprize_other"));
    for (const auto& line : {winnerNickView_, joinCountView_, luckNumView_, openTimeView_}) line->setNeedsLayout();
}

void ZUVOpenedSnatchCell::layoutSubviews() {
    ZUVSnatchIssueCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    treasureImageView()->setFrame(CGRectMake(kMargin, kPictureTop, kPictureSide, kPictureSide));
    const double titleLeft = kMargin + kPictureSide + kMargin;
    const double titleWidth = std::max(0.0, width - titleLeft - kMargin);
    const double titleHeight = treasureTitleLabel()->sizeThatFits(CGSizeMake(titleWidth, 1000)).height;
    treasureTitleLabel()->setFrame(CGRectMake(titleLeft, kPictureTop, titleWidth, titleHeight));

    const double pictureBottom = kPictureTop + kPictureSide;
    const CGSize joined = joinLabel()->sizeThatFits(CGSizeMake(1000, 1000));
    joinLabel()->setFrame(CGRectMake(titleLeft, pictureBottom - joined.height, joined.width, joined.height));
    const double checkWidth = checkSnatchNumBtn()->sizeThatFits(CGSizeMake(1000, kCheckButtonHeight)).width;
    checkSnatchNumBtn()->setFrame(
        CGRectMake(width - kMargin - checkWidth, pictureBottom - kCheckButtonHeight, checkWidth, kCheckButtonHeight));
    const double gridTop = pictureBottom + 5;
    placeGridAndLine(gridTop);

    const double boxWidth = std::max(0.0, width - 2 * kMargin);
    // The box starts below the grid, so an open grid pushes it down by gridHeight().
    winnerBox_->setFrame(CGRectMake(kMargin, gridTop + gridHeight(), boxWidth, kWinnerBoxHeight));
    winnerImageView_->setFrame(
        CGRectMake(boxWidth - kMargin - kBadgeWidth, (kWinnerBoxHeight - kBadgeHeight) / 2, kBadgeWidth, kBadgeHeight));
    // The text starts 15 from the box's left and ends kMargin before the badge. In a very narrow
    // cell the width stops at 0 instead of turning negative.
    const double lineWidth = std::max(0.0, boxWidth - kMargin - kBadgeWidth - kMargin - 15);
    double top = 15;
    // The tops are 15, 34.5, 54 and 73.5. The last line ends at 87.5, which leaves 15 below it in
    // the 102.5 high box.
    for (const auto& line : {winnerNickView_, joinCountView_, luckNumView_, openTimeView_}) {
        line->setFrame(CGRectMake(15, top, lineWidth, kLineHeight));
        top += kLineHeight + kLineGap;
    }
}
