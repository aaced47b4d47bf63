/*
 * Shows pages of rewards in a paging strip that runs in a loop, beside a fixed area with the
 * number of rewarders. setRewardInfoArr stores the pages and moves to the first real one; the data
 * source adds a copy of the last page in front and of the first page behind. Timer steps and drags
 * both end in scrollViewDidScroll, which jumps from a copy to the real page. Moves made by code go
 * through scrollToCrtPage, which counts them and can end the automatic turning. Taps on the right
 * area or on a cell showing several rewards reach the delegate through gotoRewardTopList.
 */
#include "UI/Reward/ZUVRewardVideoView.h"

#include <cmath>
#include <string>

#include "Clock.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/ZUVRewardTopFewCell.h"
#include "UI/Reward/ZUVRewardTopSingleCell.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UITapGestureRecognizer.h"

namespace {

// Offsets land on whole pages; a move may leave a rounding error behind.
bool sameOffset(double a, double b) { return std::fabs(a - b) < 0.5; }

// Entries that are not reward infos are left out, so the result can be shorter than the list.
std::vector<std::shared_ptr<ZUVRewardInfo>> rewardInfos(const Value::List& list) {
    std::vector<std::shared_ptr<ZUVRewardInfo>> infos;
    for (const Value& entry : list)
        if (auto info = entry.objectAs<ZUVRewardInfo>()) infos.push_back(std::move(info));
    return infos;
}

}  // namespace

bool ZUVRewardVideoView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // The size is taken here once. Page width, item size and offsets rest on these two values, so
    // a later change of frame does not resize the pages.
    Self_W = frame.size.width;
    Self_H = frame.size.height;
    setBackgroundColor(UIColor::whiteColor());
    const double pageWidth = std::max(0.0, Self_W - kRightViewWidth);

    layout_ = UICollectionViewFlowLayout::create();
    layout_->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout_->setItemSize(CGSizeMake(pageWidth, Self_H));
    layout_->setMinimumLineSpacing(0);
    layout_->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(CGRectMake(0, 0, pageWidth, Self_H), layout_);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->setPagingEnabled(true);
    collectionView_->bounces = false;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRewardTopFewCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRewardTopFewCell>());
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRewardTopSingleCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRewardTopSingleCell>());
    // shared_from_this needs the view to be owned by a shared_ptr already, so this method cannot
    // run on a bare object. The collection view gets weak pointers because this view owns it, and
    // strong ones would form a cycle.
    auto self = std::static_pointer_cast<ZUVRewardVideoView>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);

    pageControl_ = UIPageControl::create(CGRectMake(0, Self_H - kPageControlHeight, pageWidth, kPageControlHeight));
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setCurrentPageIndicatorTintColor(UIColor::blueColor());
    pageControl_->setPageIndicatorTintColor(UIColor::whiteColor());
    addSubview(pageControl_);

    rightView_ = UIView::create();
    rightView_->setBackgroundColor(UIColor::whiteColor());
    rightView_->addGestureRecognizer(UITapGestureRecognizer::create(self, "tapRightView:"));
    addSubview(rightView_);
    listMark_ = UIImageView::create();
    listMark_->setImage(UIImage::imageNamed(kListMarkImage));
    rightView_->addSubview(listMark_);
    rewardMemberNumLabel_ = UILabel::create();
    rewardMemberNumLabel_->setFont(MakeSystemFont(kCountFontSize));
    rewardMemberNumLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    rewardMemberNumLabel_->setTextAlignment(NSTextAlignmentCenter);
    rewardMemberNumLabel_->setText("10");
    rightView_->addSubview(rewardMemberNumLabel_);

    bottomLine_ = UIView::create();
    bottomLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE9E9E9));
    addSubview(bottomLine_);
    return true;
}

ZUVRewardVideoView::~ZUVRewardVideoView() {
    // A run loop keeps a scheduled timer alive by itself, so letting go of the pointer would not
    // stop it.
    if (timer_) timer_->invalidate();
}

void ZUVRewardVideoView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const double pageWidth = std::max(0.0, Self_W - kRightViewWidth);
    rightView_->setFrame(CGRectMake(pageWidth, 0, std::max(0.0, size.width - pageWidth), Self_H));
    const double rightWidth = rightView_->bounds().size.width;
    const double markX = rightWidth - kListMarkRight - kListMarkSide;
    listMark_->setFrame(CGRectMake(markX, (Self_H - kListMarkSide) / 2, kListMarkSide, kListMarkSide));
    // The number takes what is left of the mark after the gap, and is centred in that width by its
    // alignment.
    const double labelWidth = std::max(0.0, markX - kCountGap);
    const CGSize label = rewardMemberNumLabel_->sizeThatFits(CGSizeMake(labelWidth, Self_H));
    rewardMemberNumLabel_->setFrame(CGRectMake(0, (Self_H - label.height) / 2, labelWidth, label.height));
    bottomLine_->setFrame(CGRectMake(0, size.height - kLineHeight - kLineHeight, size.width, kLineHeight));
}

// Mode 1 pages vertically and other values horizontally. Mode 1 also drops the page control for
// good, as setting another mode does not make it again; this is why its other uses check for null.
// The offset is left alone, so the mode belongs before setRewardInfoArr, which places the strip
// along the chosen axis.
void ZUVRewardVideoView::setMode(int64_t mode) {
    mode_ = mode;
    layout_->setScrollDirection(mode == 1 ? UICollectionViewScrollDirectionVertical
                                          : UICollectionViewScrollDirectionHorizontal);
    if (mode == 1 && pageControl_) {
        pageControl_->removeFromSuperview();
        pageControl_.reset();
    }
}

double ZUVRewardVideoView::pageExtent() const {
    // The length of one page along the scroll axis. It has to agree with the item size set in
    // initWithFrame, or the offsets would not land on whole pages.
    return mode_ == 1 ? Self_H : std::max(0.0, Self_W - kRightViewWidth);
}

double ZUVRewardVideoView::offsetAlong() const {
    const CGPoint offset = collectionView_->contentOffset();
    return mode_ == 1 ? offset.y : offset.x;
}

// Counts items, copies included: with pages 300 wide, item 1, the first real page, is at 300 and
// item 3 at 900.
CGPoint ZUVRewardVideoView::offsetOfItem(int64_t item) const {
    const double along = pageExtent() * static_cast<double>(item);
    return mode_ == 1 ? CGPointMake(0, along) : CGPointMake(along, 0);
}

void ZUVRewardVideoView::setRewardInfoArr(Value::List pages) {
    pages_ = std::move(pages);
    const int64_t n = pageCount();
    if (pageControl_) {
        pageControl_->setNumberOfPages(n);
        pageControl_->setHidden(n < 2);
    }
    collectionView_->reloadData();
    // The new items must be laid out before the move below, so that the content is long enough for
    // the offset.
    collectionView_->layoutIfNeeded();
    // A single page has no copies, so there is nothing to move to or turn.
    if (n <= 1) return;
    scrollToCrtPage(1, false);
    if (isAutoScroll_) startTimer();
}

void ZUVRewardVideoView::setTotalReawardPerson(int64_t total) {
    total_ = total;
    rewardMemberNumLabel_->setText(std::to_string(total) + "人打赏");
    setNeedsLayout();
}

// Ends the running timer first, so calling this again restarts the wait and does not leave two
// timers turning pages. A duration of 0 or less means no automatic turning.
void ZUVRewardVideoView::startTimer() {
    invalidateTimer();
    if (duration_ <= 0) return;
    std::weak_ptr<ZUVRewardVideoView> weak = std::static_pointer_cast<ZUVRewardVideoView>(shared_from_this());
    timer_ = NSTimer::timerWithTimeInterval(
        duration_,
        [weak](const std::shared_ptr<NSTimer>& timer) {
            // The block holds the view weakly so that the timer does not keep it alive; a timer
            // that outlives the view ends itself at its next firing.
            if (auto self = weak.lock()) self->nextPage();
            else timer->invalidate();
        },
        true);
    // In the common modes the timer also fires while the run loop is tracking a touch.
    timer_->addToRunLoop(RunLoopMode::Common);
}

void ZUVRewardVideoView::invalidateTimer() {
    if (!timer_) return;
    // Dropped first: invalidating may release what the timer's block holds.
    auto timer = std::move(timer_);
    timer->invalidate();
}

void ZUVRewardVideoView::nextPage() {
    const double extent = pageExtent();
    if (pageCount() <= 1 || extent <= 0) return;
    // Rounding finds the nearest item even when the strip is slightly off a page: 601 / 300 gives
    // 2, so the next is 3. After the last real page the step goes on to the copy of the first,
    // which keeps the motion forward.
    const auto current = static_cast<int64_t>(std::lround(offsetAlong() / extent));
    scrollToCrtPage(current + 1, true);
}

void ZUVRewardVideoView::scrollToCrtPage(int64_t item, bool animated) {
    // With repeat off, moves end once the count reaches the number of pages plus one, 4 for three
    // pages. The jumps made from scrollViewDidScroll and the first placement count as moves too.
    if (count_ == static_cast<double>(pageCount() + 1) && !repeat) {
        invalidateTimer();
        return;
    }
    count_ += 1;
    collectionView_->setContentOffsetAnimated(offsetOfItem(item), animated);
}

void ZUVRewardVideoView::gotoRewardTopList() {
    // The delegate is held weakly; if it is gone the tap does nothing.
    if (auto listener = delegate_.lock())
        listener->tapRewardVideoView(std::static_pointer_cast<ZUVRewardVideoView>(shared_from_this()));
}

void ZUVRewardVideoView::tapRightView(const NSObjectPtr&) { gotoRewardTopList(); }

void ZUVRewardVideoView::willMoveToSuperview(const UIViewPtr& newSuperview) {
    UIView::willMoveToSuperview(newSuperview);
    // A null superview means the view is being removed, and nothing needs placing.
    if (!newSuperview) return;
    // Pages may have been set before the view was added, so the strip is put on the first real
    // page again. With fewer than two pages dragging is turned off.
    if (pageCount() < 2) collectionView_->setScrollEnabled(false);
    else scrollToCrtPage(1, false);
}

void ZUVRewardVideoView::willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) {
    UIView::willMoveToWindow(newWindow);
    // Off screen no pages are turned. Returning to a window does not start the timer here; that
    // takes startTimer or new pages.
    if (!newWindow) invalidateTimer();
}

int64_t ZUVRewardVideoView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    const int64_t n = pageCount();
    if (n == 0) return 0;
    // Two or more pages get a copy at each end, so three pages make five items.
    return n < 2 ? 1 : n + 2;
}

UICollectionViewCellPtr ZUVRewardVideoView::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    const int64_t n = pageCount();
    const int64_t item = indexPath.item();
    int64_t page = n - 1;
    // For three pages, items 0 to 4 show pages 2, 0, 1, 2, 0. A single page has only item 0, which
    // keeps the starting value n - 1 = 0.
    if (n >= 2 && item > 0) page = item == n + 1 ? 0 : item - 1;
    const Value& shown = pages_[static_cast<std::size_t>(std::clamp<int64_t>(page, 0, n - 1))];
    // A page that is a list holds several rewards; another page is taken as one reward.
    if (shown.isList()) {
        auto cell = std::dynamic_pointer_cast<ZUVRewardTopFewCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRewardTopFewCell>(), indexPath));
        if (!cell) return nullptr;
        std::weak_ptr<ZUVRewardVideoView> weak = std::static_pointer_cast<ZUVRewardVideoView>(shared_from_this());
        // Set on every use, because a reused cell may carry an earlier block. The weak pointer
        // avoids a cycle through the collection view and its cells.
        cell->ClickedCellIcon = [weak] {
            if (auto self = weak.lock()) self->gotoRewardTopList();
        };
        cell->setDataArray(rewardInfos(shown.list()));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUVRewardTopSingleCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRewardTopSingleCell>(), indexPath));
    if (cell) cell->setRewardInfo(shown.objectAs<ZUVRewardInfo>());
    return cell;
}

// With three pages 300 wide, offset 0 (the copy of the last page) jumps to 900, and 1200 (the copy
// of the first) jumps to 300. Both jumps are unanimated between equal pictures, so they are not
// seen. In between, offset 600 rounds to item 2 and marks dot 1, because items run one ahead of
// pages.
void ZUVRewardVideoView::scrollViewDidScroll(const std::shared_ptr<UIScrollView>&) {
    const int64_t n = pageCount();
    const double extent = pageExtent();
    if (n < 2 || extent <= 0) return;
    const double offset = offsetAlong();
    if (sameOffset(offset, 0)) {
        scrollToCrtPage(n, false);
        if (pageControl_) pageControl_->setCurrentPage(n - 1);
    } else if (sameOffset(offset, extent * static_cast<double>(n + 1))) {
        scrollToCrtPage(1, false);
    } else if (pageControl_) {
        pageControl_->setCurrentPage(std::lround(offset / extent) - 1);
    }
}

void ZUVRewardVideoView::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) {
    // The timer is put off, not ended, so the page does not turn under the finger and the same
    // timer can go on afterwards.
    if (timer_) timer_->setFireDate(kDistantFuture);
}

void ZUVRewardVideoView::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>&, bool) {
    // A full duration is counted from the release, so the page the user chose stays that long.
    if (timer_) timer_->setFireDate(Clock::wallTime() + duration_);
}

bool ZUVRewardVideoView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The name must match the one given to the tap recognizer in initWithFrame, or the tap finds
    // no handler. Names not in the table go on to UIView.
    static const ActionTable<ZUVRewardVideoView> actions{{"tapRightView:", &ZUVRewardVideoView::tapRightView}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
