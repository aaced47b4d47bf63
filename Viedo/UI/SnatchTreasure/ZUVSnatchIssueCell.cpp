/*
 * Builds and fills the views shared by the rows of a user's issues, and serves the number grid
 * inside them as its data source and delegate. A subclass supplies the issue through shownIssue(),
 * calls fillCommon() when the issue changes and placeGridAndLine() when it lays itself out. Grid
 * contents, grid height and taps each ask shownIssue() afresh, so the cell keeps no copy of the
 * numbers. Whether the grid is open is a flag on the issue, not on the cell, so it survives cell
 * reuse. Taps leave through sendCellAction() for the list to handle.
 */
#include "UI/SnatchTreasure/ZUVSnatchIssueCell.h"

#include <optional>
#include <string>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSURL.h"
#include "UICollectionViewFlowLayout.h"
#include "UIImageView+ImageLoading.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UI/SnatchTreasure/ZUVSnatchNumGrid.h"
#include "UI/SnatchTreasure/ZUVSnatchNumItemCell.h"
#include "UI/SnatchTreasure/ZUVSnatchRowParts.h"
#include "UTF16.h"

namespace {

// Prize pictures come from the web only.
std::optional<NSURL> prizePictureURL(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    // Text that does not parse, or that has another scheme such as file:, gives no URL, and
    // fillCommon() then hands the image view none.
    if (!url || !(url->isHTTP() || url->isHTTPS())) return std::nullopt;
    return url;
}

}  // namespace

// Runs once per cell and creates every subview without a final frame; a false from the base stops
// it before anything is built. The cell must already be owned by a shared_ptr, because
// shared_from_this() is used for the button's target and the grid's delegates.
bool ZUVSnatchIssueCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    selectionStyle = UITableViewCellSelectionStyleNone;
    treasureImageView_ = ZUVSnatchPrizePicture(contentView());
    treasureTitleLabel_ = ZUVSnatchIssueTitle(contentView());

    joinLabel_ = UILabel::create();
    joinLabel_->setFont(MakeSystemFont(12));
    contentView()->addSubview(joinLabel_);

    checkSnatchNumBtn_ = UIButton::create();
    checkSnatchNumBtn_->setTitle("查看夺号", UIControlStateNormal);
    checkSnatchNumBtn_->setTitle("收起", UIControlStateSelected);
    checkSnatchNumBtn_->titleLabel()->setFont(MakeSystemFont(12));
    checkSnatchNumBtn_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    checkSnatchNumBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kLinkColour), UIControlStateNormal);
    checkSnatchNumBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kLinkColour), UIControlStateSelected);
    auto self = std::static_pointer_cast<ZUVSnatchIssueCell>(shared_from_this());
    checkSnatchNumBtn_->addTarget(self, "openSnatchNum:", UIControlEventTouchUpInside);
    contentView()->addSubview(checkSnatchNumBtn_);

    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    // Three items fill a line: on a 320 point screen each is (320 - 140) / 3 = 60 wide, and the
    // grid is 320 - 100 - 10 = 210, so 30 points are left, too few for a fourth.
    layout->setItemSize(CGSizeMake((width - 140) / 3, ZUVTreasureModel::kNumberRowHeight));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    // The grid is given its full height inside the row, so the surrounding table does the
    // scrolling.
    collectionView_->setScrollEnabled(false);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSnatchNumItemCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVSnatchNumItemCell>());
    // Weak references, since the cell owns the grid and a strong one back would keep both alive.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    contentView()->addSubview(collectionView_);

    sepLine_ = UIView::create();
    sepLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    sepLine_->setHidden(true);
    contentView()->addSubview(sepLine_);
    return true;
}

// Expects shownIssue() to return this same issue already, because the grid reload reads from there
// and not from the argument. A null issue clears the picture and title and shows 0 copies, so
// nothing of a reused cell's last issue stays.
void ZUVSnatchIssueCell::fillCommon(const std::shared_ptr<ZUVTreasureModel>& issue) {
    UIImageView_ImageLoading::setImageWithURL(treasureImageView_, issue ? prizePictureURL(issue->img) : std::nullopt);
    treasureTitleLabel_->setText(issue ? issue->title : std::string());
    const std::string joined = "参与" + std::to_string(issue ? issue->joinCnt : 0) + "份";
    // The range skips the two characters of "参与" and covers the rest: for 5 copies "参与5份" has 4
    // UTF-16 units, so it starts at 2 with length 2, "5份".
    joinLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        joined, MakeSystemFont(12), NSMakeRange(2, UTF16::length(joined) - 2), kRedColour, kQuietColour));
    checkSnatchNumBtn_->setSelected(issue && issue->isCheckJoinNums);
    collectionView_->reloadData();
    // The grid's height may differ for the new issue, and it is only applied when the row is laid
    // out.
    setNeedsLayout();
}

double ZUVSnatchIssueCell::gridHeight() const {
    auto issue = shownIssue();
    return issue ? issue->joinNumsHeight() : 0;
}

void ZUVSnatchIssueCell::placeGridAndLine(double top) {
    const CGSize size = contentView()->bounds().size;
    // The width is held at 0 or more, as the content view can be narrower than the two margins
    // before its first real layout.
    collectionView_->setFrame(CGRectMake(kGridLeft, top, std::max(0.0, size.width - kGridLeft - kMargin), gridHeight()));
    sepLine_->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}

// The flag changes before the report because the list answers by reloading the row, and
// fillCommon() then reads the new flag into the button's state.
void ZUVSnatchIssueCell::openSnatchNum(const NSObjectPtr&) {
    if (auto issue = shownIssue()) issue->isCheckJoinNums = !issue->isCheckJoinNums;
    sendCellAction(ZUVSnatchCellActionCheckNum);
}

void ZUVSnatchIssueCell::setSepLineShow(bool show) {
    sepLineShow_ = show;
    sepLine_->setHidden(!show);
}

int64_t ZUVSnatchIssueCell::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    auto issue = shownIssue();
    return issue ? kSnatchCellNumGrid.itemCount(issue->joinNumberCount()) : 0;
}

UICollectionViewCellPtr ZUVSnatchIssueCell::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVSnatchNumItemCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVSnatchNumItemCell>(), indexPath));
    auto issue = shownIssue();
    // Without an issue the cell goes back as dequeued, with no text set.
    if (!cell || !issue) return cell;
    const int64_t count = issue->joinNumberCount();
    const int64_t item = indexPath.item();
    // With 30 numbers the grid has 12 items: items 0 to 10 show numbers and item 11 shows the
    // link. With exactly 12 numbers item 11 is a number too.
    if (kSnatchCellNumGrid.isShowAllItem(count, item)) {
        cell->snatchNumLabel()->setText(ZUVSnatchNumGrid::kShowAllText);
        cell->snatchNumLabel()->setTextAlignment(NSTextAlignmentRight);
        return cell;
    }
    cell->snatchNumLabel()->setText(issue->joinNumberAt(item));
    // Set on both paths, since a reused cell may still be right aligned from serving as the link.
    cell->snatchNumLabel()->setTextAlignment(NSTextAlignmentCenter);
    return cell;
}

void ZUVSnatchIssueCell::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    // Taps on items 0 to 10 do nothing.
    if (kSnatchCellNumGrid.opensAll(indexPath.item())) sendCellAction(ZUVSnatchCellActionAllNums);
}

// Maps the action name given to addTarget() in initWithStyle() to its method, so both strings must
// match; other names go to the base class.
bool ZUVSnatchIssueCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSnatchIssueCell> actions{{"openSnatchNum:", &ZUVSnatchIssueCell::openSnatchNum}};
    return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
}
