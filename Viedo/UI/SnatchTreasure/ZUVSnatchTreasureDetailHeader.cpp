/*
 * Builds the header's views once, then fills them from a treasure model and places them by hand in
 * layoutSubviews. setTreasureInfo is the entry for data: it picks the views for the issue's state,
 * starts or stops the count-down and asks for a layout. The model pointer is shared with the
 * caller, and button taps change its open-grid flag and then leave through ClickedButtonAction.
 * The static height must agree with the frames of layoutSubviews, so a changed offset in one needs
 * the same change in the other.
 */
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailHeader.h"

#include <algorithm>
#include <cmath>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DispatchQueue.h"
#include "NSAttributedString.h"
#include "NSTextAttachment.h"
#include "UICollectionViewFlowLayout.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/ZUVSnatchNumGrid.h"
#include "UI/SnatchTreasure/ZUVSnatchNumItemCell.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"
#include "UTF16.h"

namespace {

std::shared_ptr<UILabel> plainLabel(double size, uint32_t colour) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(size));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    return label;
}

// Measures in a box of 1000 points, larger than the header, so the callers cap the result at the
// inner width themselves.
double fittedWidth(const std::shared_ptr<UILabel>& label) { return label->sizeThatFits(CGSizeMake(1000, 1000)).width; }

// The badge of the issue's state, middle-aligned to the title's font, then
// " 第<issue>期 <title>".
NSMutableAttributedStringPtr titleText(const ZUVTreasureModel& info) {
    // The same font is used for the title run and for placing the badge; a size changed in one
    // place alone would put the badge off the middle of the text.
    auto font = MakeSystemFont(17);
    auto text = NSMutableAttributedString::create("");
    if (auto image = UIImage::imageNamed(ZUVSnatchTreasureDetailHeader::imageWithWinState(info.winState))) {
        auto badge = NSTextAttachment::create();
        badge->image = image;
        const CGSize size = image->size();
        // An attachment's bounds start at the baseline with y going up. With a cap height of 12
        // and an image 16 high, y is -2, so the badge spans -2 to 14 and its middle is at 6, half
        // the cap height.
        badge->bounds = CGRectMake(0, (font->capHeight() - size.height) / 2, size.width, size.height);
        text->appendAttributedString(*NSAttributedString::attributedStringWithAttachment(badge));
    }
    const NSAttributes attributes{
        {NSFontAttributeName, Value(font)},
        {NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(ZUVSnatchTreasureDetailHeader::kTitleColour))}};
    // Without a badge image the text still begins with the space that would have separated the
    // two.
    text->appendAttributedString(
        *NSAttributedString::create(" 第" + std::to_string(info.issue) + "期 " + info.title, attributes));
    return text;
}

// `text` in `size`, the part from `from` for the length of `number`'s
// digits in red, the rest in `rest`.
NSMutableAttributedStringPtr numberText(const std::string& text, int64_t from, int64_t number, double size,
                                        uint32_t rest) {
    // The range counts UTF-16 units, not bytes. "剩余" is 2 units, so "剩余120" with from 2 and number
    // 120 gives location 2 and length 3, and just the digits turn red.
    return NSMutableAttributedString_Extention::attributeString(
        text, MakeSystemFont(size), NSMakeRange(from, UTF16::length(std::to_string(number))),
        ZUVSnatchTreasureDetailHeader::kRedColour, rest);
}

}  // namespace

ZUVSnatchTreasureDetailHeader::~ZUVSnatchTreasureDetailHeader() {
    // A run loop keeps a scheduled timer alive on its own, so releasing timer_ would not stop the
    // ticks.
    if (timer_) timer_->invalidate();
}

bool ZUVSnatchTreasureDetailHeader::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // shared_from_this needs an object already owned by a shared_ptr, so the header has to be made
    // through create and not on the stack.
    auto self = std::static_pointer_cast<ZUVSnatchTreasureDetailHeader>(shared_from_this());
    treasureImageView_ = UIImageView::create();
    treasureImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    treasureImageView_->setClipsToBounds(true);
    addSubview(treasureImageView_);

    bottomViewContainer_ = UIView::create();
    bottomViewContainer_->setBackgroundColor(UIColor::whiteColor());
    addSubview(bottomViewContainer_);

    treasureTitleLabel_ = plainLabel(17, kTitleColour);
    treasureTitleLabel_->setNumberOfLines(2);
    bottomViewContainer_->addSubview(treasureTitleLabel_);
    totalNeedLabel_ = plainLabel(12, kQuietColour);
    bottomViewContainer_->addSubview(totalNeedLabel_);
    remainLabel_ = plainLabel(12, kGreyColour);
    bottomViewContainer_->addSubview(remainLabel_);

    countFormulaButton_ = UIButton::create();
    countFormulaButton_->setTitle(kFormulaTitle, UIControlStateNormal);
    countFormulaButton_->setImage(UIImage::imageNamed("db_jiantou"), UIControlStateNormal);
    countFormulaButton_->titleLabel()->setFont(MakeSystemFont(14));
    countFormulaButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    countFormulaButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kGreyColour), UIControlStateNormal);
    countFormulaButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kGreyColour), UIControlStateSelected);
    // The name is resolved by lookupAction, so the string here and the one in its table must stay
    // the same.
    countFormulaButton_->addTarget(self, "buttonClicked:", UIControlEventTouchUpInside);
    countFormulaButton_->setHidden(true);
    // The arrow after the title, 5 points apart.
    const CGSize formula = countFormulaButton_->sizeThatFits(CGSizeMake(1000, kButtonHeight));
    const double arrowWidth = countFormulaButton_->currentImage() ? countFormulaButton_->currentImage()->size().width : 0;
    const double formulaTitleWidth = std::max(0.0, formula.width - arrowWidth);
    // The image comes first by default, so the title moves left by the arrow's width and the arrow
    // moves right by the title's. With an arrow of 8 and a title of 56, the title goes from 8 to
    // -2.5 and ends at 53.5, while the arrow starts at 58.5. Left and right insets cancel out,
    // which leaves the measured size as it was.
    countFormulaButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, -arrowWidth - 2.5, 0, arrowWidth + 2.5));
    countFormulaButton_->setImageEdgeInsets(UIEdgeInsetsMake(0, formulaTitleWidth + 2.5, 0, -formulaTitleWidth - 2.5));
    bottomViewContainer_->addSubview(countFormulaButton_);

    openProgressView_ = ZUVOpenProgressView::create();
    bottomViewContainer_->addSubview(openProgressView_);

    winPrizeView_ = ZUVWinPrizeView::create();
    winPrizeView_->setHidden(true);
    bottomViewContainer_->addSubview(winPrizeView_);

    unJoinDuobaoLabel_ = plainLabel(14, kQuietColour);
    unJoinDuobaoLabel_->setText(kNotJoinedText);
    unJoinDuobaoLabel_->setTextAlignment(NSTextAlignmentCenter);
    unJoinDuobaoLabel_->setHidden(true);
    bottomViewContainer_->addSubview(unJoinDuobaoLabel_);

    joinDuobaoView_ = UIView::create();
    bottomViewContainer_->addSubview(joinDuobaoView_);
    joinLabel_ = plainLabel(14, kTitleColour);
    joinDuobaoView_->addSubview(joinLabel_);
    checkSnatchNumBtn_ = UIButton::create();
    checkSnatchNumBtn_->setTitle("查看夺号", UIControlStateNormal);
    checkSnatchNumBtn_->setTitle("收起", UIControlStateSelected);
    checkSnatchNumBtn_->titleLabel()->setFont(MakeSystemFont(12));
    checkSnatchNumBtn_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    checkSnatchNumBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kLinkColour), UIControlStateNormal);
    checkSnatchNumBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kLinkColour), UIControlStateSelected);
    checkSnatchNumBtn_->addTarget(self, "buttonClicked:", UIControlEventTouchUpInside);
    joinDuobaoView_->addSubview(checkSnatchNumBtn_);

    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    // Five cells fill a row exactly: a screen of 375 gives 355 / 5 = 71 points each. This relies
    // on zero spacing between items and on the header being as wide as the screen.
    layout->setItemSize(CGSizeMake((width - 2 * kMargin) / 5, ZUVTreasureModel::kNumberRowHeight));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    // The grid's frame is made as tall as its rows, so the page around it does the scrolling.
    collectionView_->setScrollEnabled(false);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSnatchNumItemCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVSnatchNumItemCell>());
    // Data source and delegate are weak because the header owns the collection view; strong
    // pointers back would keep both alive for good.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(
        std::weak_ptr<UICollectionViewDelegate>(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    // Added to the header itself and after the white container, so it lies above the container and
    // its frame is in the header's coordinates.
    addSubview(collectionView_);
    return true;
}

// Works from the model alone, so a height can be had before any header exists. A null model gives
// the fixed height.
double ZUVSnatchTreasureDetailHeader::heightForViewWithInfoModel(const std::shared_ptr<ZUVTreasureModel>& info) {
    double height = kFixedHeight;
    if (!info) return height;
    if (info->winState == ZUVTreasureWinStateDrawn) height += ZUVWinPrizeView::heightForWinnerView();
    if (info->isCheckJoinNums) height += info->joinNumsHeightForHeader();
    return height;
}

std::string ZUVSnatchTreasureDetailHeader::daojishiStrWithTime(int64_t seconds) {
    // Negative seconds are shown as zero.
    return ZUVCommonDefine::stringForTimeShow(std::max<int64_t>(seconds, 0));
}

std::string ZUVSnatchTreasureDetailHeader::imageWithWinState(int64_t winState) {
    if (winState == ZUVTreasureWinStateDrawn) return "prize_opened";
    if (winState == ZUVTreasureWinStateCounting) return "prize_opening";
    // Any state other than drawn or counting gets the running badge.
    return "prize_going";
}

// Fills every part that depends on the model. A null model is stored but leaves the views as they
// were; the other methods check for it before they use it.
void ZUVSnatchTreasureDetailHeader::setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& info) {
    treasureInfo_ = info;
    if (!info) return;
    UIImageView_ImageLoading::setImageWithURL(treasureImageView_, ZUVSnatchPictureURL(info->img));
    treasureTitleLabel_->setAttributedText(titleText(*info));

    // Only a counting issue keeps a count-down: a reply that reports the
    // draw ends it, and the winning number is never overwritten.
    if (info->winState != ZUVTreasureWinStateCounting) stopTimer();
    // Cleared first so that just the drawn branch sets it again; layoutSubviews reads it to
    // reserve room for the winner block.
    winnerShown_ = false;
    if (info->winState != ZUVTreasureWinStateRunning) {
        totalNeedLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kRedColour));
        remainLabel_->setHidden(true);
        countFormulaButton_->setHidden(false);
        if (info->winState == ZUVTreasureWinStateCounting) {
            // A counting model that arrives while the timer runs leaves the timer and its
            // remaining seconds alone. After stopTimer, or for an issue already due, timer_ is
            // null and startCountdown is entered again.
            if (!timer_) startCountdown();
            openProgressView_->setHidden(false);
            openProgressView_->setIsOpening(true);
            winPrizeView_->setHidden(true);
        } else {
            // A drawn issue without winner data shows the number 0 instead of failing on the null
            // pointer.
            totalNeedLabel_->setText("中奖号码 " + std::to_string(info->winInfo ? info->winInfo->luckyNumber : 0));
            openProgressView_->setHidden(true);
            winPrizeView_->setHidden(false);
            winPrizeView_->setPrizeWinner(info->winInfo);
            winnerShown_ = true;
        }
    } else {
        totalNeedLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kQuietColour));
        totalNeedLabel_->setText("总需" + std::to_string(info->totalCnt));
        remainLabel_->setHidden(false);
        countFormulaButton_->setHidden(true);
        // The offset 2 is the length of the prefix "剩余"; a different prefix needs a different
        // offset.
        remainLabel_->setAttributedText(
            numberText("剩余" + std::to_string(info->remainCnt), 2, info->remainCnt, 12, kGreyColour));
        openProgressView_->setHidden(false);
        openProgressView_->setIsOpening(false);
        // updateProgress has to run before progress is read. When it returns false the bar keeps
        // the value it had.
        if (info->updateProgress()) openProgressView_->setProgress(info->progress);
        winPrizeView_->setHidden(true);
    }

    // The join row and the grid take turns with the "not joined" line, so exactly one of the two
    // sets is visible.
    joinDuobaoView_->setHidden(!info->joinState);
    unJoinDuobaoLabel_->setHidden(info->joinState);
    collectionView_->setHidden(!info->joinState);
    if (info->joinState) {
        // "您参与了" is 4 units long, so for 12 copies the red range is location 4, length 2, and the
        // closing "份" keeps the title colour.
        joinLabel_->setAttributedText(
            numberText("您参与了" + std::to_string(info->joinCnt) + "份", 4, info->joinCnt, 14, kTitleColour));
        checkSnatchNumBtn_->setSelected(info->isCheckJoinNums);
        // The cells are read from treasureInfo_, so they would show the former model's numbers
        // without a reload.
        collectionView_->reloadData();
    }
    // Label widths, the winner block and the grid height all follow the model, so new frames are
    // needed even when the header's own size stays the same.
    setNeedsLayout();
}

// Places everything from top to bottom out of the header's bounds. In the container the totals
// start at 20 + 50 + 20 = 90 and the bar ends at 90 + 12 + 9 = 111; what follows hangs from that
// line.
void ZUVSnatchTreasureDetailHeader::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    treasureImageView_->setFrame(CGRectMake(0, 0, width, kPictureHeight));
    bottomViewContainer_->setFrame(CGRectMake(0, kPictureHeight, width, std::max(0.0, height - kPictureHeight)));
    const double inner = std::max(0.0, width - 2 * kMargin);
    treasureTitleLabel_->setFrame(CGRectMake(kMargin, kTitleTop, inner, kTitleHeight));

    const double totalTop = kTitleTop + kTitleHeight + kTotalGap;
    totalNeedLabel_->setFrame(CGRectMake(kMargin, totalTop, inner, kSmallHeight));
    const double remainWidth = std::min(fittedWidth(remainLabel_), inner);
    remainLabel_->setFrame(CGRectMake(width - kMargin - remainWidth, totalTop, remainWidth, kSmallHeight));
    const CGSize formula = countFormulaButton_->sizeThatFits(CGSizeMake(1000, kButtonHeight));
    // The 5 extra points hold the gap made by the edge insets. Content 64 wide is centred in 69,
    // so the title starts at 0 and the arrow ends at the right edge.
    countFormulaButton_->setFrame(
        CGRectMake(width - kMargin - formula.width - 5, totalTop, formula.width + 5, kButtonHeight));

    const double barBottom = totalTop + kSmallHeight + kBarGap;
    openProgressView_->setFrame(CGRectMake(kMargin, barBottom - kBarHeight, inner, kBarHeight));
    const double winnerHeight = winnerShown_ ? ZUVWinPrizeView::heightForWinnerView() : 0;
    winPrizeView_->setFrame(CGRectMake(0, barBottom, width, winnerHeight));

    const double containerHeight = bottomViewContainer_->bounds().size.height;
    // Anchored to the bottom: at the fixed height the container is 161 high, so the line starts at
    // 111.5, just under the bar.
    unJoinDuobaoLabel_->setFrame(CGRectMake(0, containerHeight - kNotJoinedHeight, width, kNotJoinedHeight));
    const double joinTop = barBottom + winnerHeight;
    joinDuobaoView_->setFrame(CGRectMake(kMargin, joinTop, inner, std::max(0.0, containerHeight - joinTop)));
    joinLabel_->setFrame(CGRectMake(0, kJoinTop, std::min(fittedWidth(joinLabel_), inner), kJoinHeight));
    const double toggleWidth = checkSnatchNumBtn_->sizeThatFits(CGSizeMake(1000, kButtonHeight)).width;
    // The frame is relative to the join row, which already has the margins taken off, so none is
    // subtracted here.
    checkSnatchNumBtn_->setFrame(CGRectMake(inner - toggleWidth, kJoinTop, toggleWidth, kButtonHeight));

    // A closed grid gets height 0 and keeps its cells.
    const bool open = treasureInfo_ && treasureInfo_->joinState && treasureInfo_->isCheckJoinNums;
    const double gridHeight = open ? treasureInfo_->joinNumsHeightForHeader() : 0;
    // Without a winner block the grid starts at 200 + 111 + 15 + 14 + 5 = 345, which leaves 16 of
    // the fixed 361 points below it. The winner's height moves both the start and the total down
    // alike.
    collectionView_->setFrame(
        CGRectMake(kMargin, kPictureHeight + joinTop + kJoinTop + kJoinHeight + kGridGap, inner, gridHeight));
}

// --- The count-down

void ZUVSnatchTreasureDetailHeader::startCountdown() {
    // Rounding the clock down keeps the count from ending early: with an end at 100 and a clock at
    // 96.7, 4 seconds are left and the last tick comes at about 100.7.
    const auto now = static_cast<int64_t>(std::floor(ZUVLoginToken::getServeTime()));
    downCount_ = treasureInfo_->endTime > now ? treasureInfo_->endTime - now : 0;
    if (downCount_ <= 0) {
        // Due already: the draw is the server's to report.
        showCountdownText();
        askForReload();
        return;
    }
    std::weak_ptr<ZUVSnatchTreasureDetailHeader> weak =
        std::static_pointer_cast<ZUVSnatchTreasureDetailHeader>(shared_from_this());
    // The tick holds the header weakly, as the run loop holds the timer and a strong pointer would
    // keep the header from being destroyed.
    timer_ = NSTimer::timerWithTimeInterval(
        1,
        [weak](const std::shared_ptr<NSTimer>& timer) {
            if (auto header = weak.lock()) header->downCount();
            else timer->invalidate();
        },
        true);
    timer_->addToRunLoop(RunLoopMode::Common);
}

void ZUVSnatchTreasureDetailHeader::downCount() {
    // From 3 seconds the ticks show 2, 1 and 0, and the third one stops the timer. The zero is
    // written before the stop, so it stays on screen while the reload is under way.
    downCount_ = std::max<int64_t>(downCount_ - 1, 0);
    showCountdownText();
    if (downCount_ > 0) return;
    stopTimer();
    askForReload();
}

// A tick changes this label's text alone (the label spans the header's
// width): nothing else of the header is laid out or drawn again.
void ZUVSnatchTreasureDetailHeader::showCountdownText() {
    totalNeedLabel_->setText(kCountdownFormat + daojishiStrWithTime(downCount_));
}

void ZUVSnatchTreasureDetailHeader::askForReload() {
    if (!treasureInfo_ || reloadAskedIssue_ == treasureInfo_->issue) return;
    // Marked before the delay, so a second call within it queues nothing. Just the latest issue is
    // remembered: after issue 7 has asked, 7 is refused but 8 may ask.
    reloadAskedIssue_ = treasureInfo_->issue;
    std::weak_ptr<ZUVSnatchTreasureDetailHeader> weak =
        std::static_pointer_cast<ZUVSnatchTreasureDetailHeader>(shared_from_this());
    DispatchQueue::main()->after(kOpenRewardDelay, [weak] {
        auto header = weak.lock();
        // OpenReward is looked up when the delay ends, so a block replaced or cleared in the
        // meantime is respected.
        if (header && header->OpenReward) header->OpenReward();
    });
}

void ZUVSnatchTreasureDetailHeader::stopTimer() {
    if (timer_) timer_->invalidate();
    // Dropping the pointer matters as much as the invalidate: setTreasureInfo takes a non-null
    // timer_ for a running count-down and would not start a new one.
    timer_ = nullptr;
}

// --- Buttons and the numbers grid

void ZUVSnatchTreasureDetailHeader::buttonClicked(const NSObjectPtr& sender) {
    if (sender == checkSnatchNumBtn_) {
        // The flag is flipped before the action runs, so a handler that asks for the height gets
        // the new one. The button's look and the grid's frame do not change here; they follow when
        // the model is set again.
        if (treasureInfo_) treasureInfo_->isCheckJoinNums = !treasureInfo_->isCheckJoinNums;
        if (ClickedButtonAction) ClickedButtonAction(ZUVDetailHeaderActionCheckNums);
    } else if (sender == countFormulaButton_) {
        if (ClickedButtonAction) ClickedButtonAction(ZUVDetailHeaderActionFormula);
    }
}

int64_t ZUVSnatchTreasureDetailHeader::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    // The grid rule turns the count of numbers into a count of cells, as one cell may stand for
    // "show all" instead of a number.
    return treasureInfo_ ? kSnatchHeaderNumGrid.itemCount(treasureInfo_->joinNumberCount()) : 0;
}

UICollectionViewCellPtr ZUVSnatchTreasureDetailHeader::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVSnatchNumItemCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVSnatchNumItemCell>(), indexPath));
    // Returns early with whatever the cast gave, which may be null, as there is no label or no
    // number to fill.
    if (!cell || !treasureInfo_) return cell;
    const int64_t count = treasureInfo_->joinNumberCount();
    if (kSnatchHeaderNumGrid.isShowAllItem(count, indexPath.item())) {
        cell->snatchNumLabel()->setText(ZUVSnatchNumGrid::kShowAllText);
        // Both branches set the alignment because cells are reused; a former "show all" cell would
        // otherwise show its number to the right.
        cell->snatchNumLabel()->setTextAlignment(NSTextAlignmentRight);
        return cell;
    }
    cell->snatchNumLabel()->setText(treasureInfo_->joinNumberAt(indexPath.item()));
    cell->snatchNumLabel()->setTextAlignment(NSTextAlignmentCenter);
    return cell;
}

void ZUVSnatchTreasureDetailHeader::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                             NSIndexPath indexPath) {
    // Taps on plain numbers are ignored.
    if (kSnatchHeaderNumGrid.opensAll(indexPath.item()) && ClickedButtonAction)
        ClickedButtonAction(ZUVDetailHeaderActionAllNums);
}

bool ZUVSnatchTreasureDetailHeader::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSnatchTreasureDetailHeader> actions{
        {"buttonClicked:", &ZUVSnatchTreasureDetailHeader::buttonClicked}};
    // Names not in the table go on to UIView, so actions known to the base class keep working.
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
