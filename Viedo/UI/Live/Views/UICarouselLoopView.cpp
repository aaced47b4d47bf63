/*
 * Shows the live carousel as an endless paged strip that advances by itself. setArrayInfos keeps
 * the real items in arrayInfos_ and builds arrayShowInfos_ from them with a copy of the last item
 * in front and of the first behind; reaching a copy leads to a silent jump to the real page. Pages
 * are counted in arrayShowInfos_, dots and analytics in arrayInfos_, so the two differ by one when
 * there are several items. The repeating timer runs only inside a window, stops when a swipe
 * starts to slow down and comes back through a one-shot restart timer.
 */
#include "UI/Live/Views/UICarouselLoopView.h"

#include <algorithm>
#include <cmath>

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Views/UICollectionViewLoopCell.h"
#include "UIApplication.h"
#include "UICollectionViewFlowLayout.h"

namespace {
constexpr uint32_t kCurrentDotColor = 0xF04C39;
constexpr double kNormalDotOpacity = 0.4;
// The carousel's taps are numbered from this code in the analytics.
constexpr int64_t kItemCodeBase = 105;
}  // namespace

std::shared_ptr<UICarouselLoopView> UICarouselLoopView::create(CGRect frame) {
    return createObject<UICarouselLoopView>([&](UICarouselLoopView& view) { return view.initWithFrame(frame); });
}

bool UICarouselLoopView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    // Without gaps page n starts exactly at n times the page width, which all the offset
    // arithmetic below relies on.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setPagingEnabled(true);
    collectionView_->scrollsToTop = false;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->registerClassForCellWithReuseIdentifier<UICollectionViewLoopCell>(
        UICollectionViewLoopCell::kReuseIdentifier);
    // shared_from_this works here only because the object is already owned by a shared_ptr when it
    // is initialised; a bare instance would throw.
    auto self = std::static_pointer_cast<UICarouselLoopView>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);

    pageControl_ = ZUVPageControl::create(CGRectMake(0, 0, 0, kDotSize));
    pageControl_->setColorNormal(UIColor::colorWithWhite(1, kNormalDotOpacity));
    pageControl_->setColorSelect(UIColor_Extend::colorWithRGBHex(kCurrentDotColor));
    pageControl_->setEdge(kDotSpacing);
    pageControl_->setSizePage(kDotSize);
    // Swipes and taps on the dots go through to the pages below.
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);
    return true;
}

UICarouselLoopView::~UICarouselLoopView() {
    // The run loop holds scheduled timers too, so dropping the pointers alone would not stop them.
    if (timerImage_) timerImage_->invalidate();
    if (pendingRestart_) pendingRestart_->invalidate();
}

std::weak_ptr<UICarouselLoopView> UICarouselLoopView::weakSelf() {
    return std::static_pointer_cast<UICarouselLoopView>(shared_from_this());
}

double UICarouselLoopView::pageWidth() const { return collectionView_->bounds().size.width; }

void UICarouselLoopView::layoutSubviews() {
    UIView::layoutSubviews();
    if (collectionView_->frame() != bounds()) {
        collectionView_->setFrame(bounds());
        // Item sizes follow the bounds, so sizes cached for the old frame have to go.
        collectionView_->collectionViewLayout()->invalidateLayout();
    }
    // Another width may fit another number of dots.
    if (pageControl_->numberOfPage() != dotCount()) {
        pageControl_->setNumberOfPage(dotCount());
        // Called by hand to pick the current dot again from the present offset, now within the new
        // number of dots.
        scrollViewDidScroll(collectionView_);
    }
    layoutPageControl();
}

uint64_t UICarouselLoopView::dotCount() const {
    // n dots have n - 1 gaps, so one gap is added to the width before dividing. If dots were 6
    // wide with gaps of 4, a width of 100 would give 104 / 10 = 10.4, thus 10 dots.
    const double fit = std::floor((bounds().size.width + kDotSpacing) / (kDotSize + kDotSpacing));
    return std::min<uint64_t>(arrayInfos_.size(), static_cast<uint64_t>(std::max(fit, 0.0)));
}

void UICarouselLoopView::showCurrentDot(int64_t index) {
    const uint64_t dots = pageControl_->numberOfPage();
    if (dots == 0) return;
    // Items beyond the last dot share it: with 12 items and 10 dots, index 11 lights dot 9. The
    // zero check above keeps dots - 1 from wrapping around.
    pageControl_->setCurrentPage(std::min(static_cast<uint64_t>(std::max<int64_t>(index, 0)), dots - 1));
}

void UICarouselLoopView::layoutPageControl() {
    // The dots sit at the right of their view, so a view that ends half
    // their width right of the middle centres them under the carousel.
    const CGSize size = bounds().size;
    const auto count = static_cast<double>(pageControl_->numberOfPage());
    const double dots = count > 0 ? kDotSize * count + kDotSpacing * (count - 1) : 0;
    // With a width of 300 and dots taking 60 this is 150 - 30 = 120. The view is then 180 wide and
    // its dots run from 120 to 180, around the middle at 150.
    const double right = size.width / 2 - dots / 2;
    pageControl_->setFrame(CGRectMake(0, size.height - kDotBottomMargin - kDotSize, std::max(0.0, size.width - right),
                                      kDotSize));
}

// --- Items and paging

void UICarouselLoopView::setArrayInfos(const std::vector<Item>& infos) {
    arrayInfos_.clear();
    for (const auto& item : infos) {
        if (arrayInfos_.size() == kMostItems) break;
        // Null items are dropped and do not count towards the limit; later code reads the items
        // without a null check.
        if (item) arrayInfos_.push_back(item);
    }
    arrayShowInfos_ = arrayInfos_;
    const auto count = arrayInfos_.size();
    if (count > 1) {
        // Items A, B, C become C, A, B, C, A: page 1 is the real first item and page count - 2 the
        // real last. A single item gets no copies and does not page.
        arrayShowInfos_.insert(arrayShowInfos_.begin(), arrayInfos_.back());
        arrayShowInfos_.push_back(arrayInfos_.front());
    }
    collectionView_->reloadData();
    // Page 0 is the copy of the last item, so a strip with copies opens on page 1. The reload
    // comes first so that this page exists.
    if (shownCount() > 1) scrollToItemIndex(1, false);
    else scrollToItemIndex(0, false);
    pageControl_->setNumberOfPage(dotCount());
    if (count > 1) {
        // Starts the wait anew, so the first new item gets its full time.
        setDuration(duration_);
        pageControl_->setCurrentPage(0);
    } else {
        removeTimerImage();
    }
    layoutPageControl();
}

void UICarouselLoopView::scrollToItemIndex(int64_t index, bool animated) {
    collectionView_->setContentOffsetAnimated(CGPointMake(static_cast<double>(index) * pageWidth(), 0), animated);
}

int64_t UICarouselLoopView::currentPageIndex() const {
    const double width = pageWidth();
    // Before the first layout the width can be zero, which must not become a divisor.
    if (width <= 0) return 0;
    // Through single precision first, so a page boundary reached by
    // animation counts as that page.
    return static_cast<int64_t>(static_cast<float>(collectionView_->contentOffset().x) / width);
}

void UICarouselLoopView::setDuration(double duration) {
    duration_ = duration;
    // The old timer has its interval fixed, so a new duration needs a new timer.
    removeTimerImage();
    // Zero or less stays stored and switches the paging off: startTimer and scheduleRestart both
    // refuse such a value.
    if (duration <= 0) return;
    duration_ = std::max(duration, kMinimumDuration);
    startTimer();
}

void UICarouselLoopView::startTimer() {
    // Callers need not check anything first: a running timer, a duration that is off, a single
    // page or a missing window all make this do nothing.
    if (timerImage_ || duration_ <= 0 || shownCount() < 2 || !window()) return;
    auto weak = weakSelf();
    timerImage_ = NSTimer::scheduledTimerWithTimeInterval(
        duration_,
        [weak](const std::shared_ptr<NSTimer>&) {
            if (auto self = weak.lock()) self->scrollImageTime();
        },
        true);
}

void UICarouselLoopView::removeTimerImage() {
    // A restart still waiting from a swipe would otherwise bring the timer back after it was
    // stopped.
    cancelRestart();
    if (timerImage_) timerImage_->invalidate();
    timerImage_ = nullptr;
}

void UICarouselLoopView::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (!window()) {
        removeTimerImage();
        return;
    }
    // duration_ outlives the removal, so paging resumes at the same pace when the view returns to
    // a window.
    startTimer();
}

void UICarouselLoopView::scrollImageTime() {
    const int64_t count = shownCount();
    if (count < 2) return;
    // The tick is skipped but the timer keeps running, so paging goes on when the app returns.
    if (UIApplication::sharedApplication()->applicationState() == UIApplicationStateBackground) return;
    const int64_t current = currentPageIndex();
    const int64_t next = current + 1;
    // The index is cut towards zero, so a slight pull such as -0.3 pages still reads as 0; the
    // offset itself has to be tested for it.
    if (current < 0 || collectionView_->contentOffset().x < 0) {
        // Pulled past the start: show the copy of the last item, then the
        // real last item.
        scrollToItemIndex(0, true);
        jumpLater(count - 2);
        return;
    }
    scrollToItemIndex(next, true);
    // With five pages, a tick on page 3 scrolls to page 4, the copy of the first item, and then
    // jumps to page 1, where the next tick goes on as usual.
    if (next == count - 1) jumpLater(1);
}

void UICarouselLoopView::jumpLater(int64_t page) {
    auto weak = weakSelf();
    // The delay gives the animated scroll time to show the copy before the strip jumps. The block
    // holds the view weakly and does nothing once it is gone.
    DispatchQueue::main()->after(kWrapJumpDelay, [weak, page] {
        if (auto self = weak.lock()) self->scrollToItemIndex(page, false);
    });
}

// --- Swipes

void UICarouselLoopView::scrollViewDidScroll(const std::shared_ptr<UIScrollView>&) {
    const int64_t count = shownCount();
    const double width = pageWidth();
    if (count <= 1 || width <= 0) return;
    // Half a page is added to round to the nearest page, so the dot changes midway through a
    // swipe. At a width of 320, offset 500 gives 660 / 320, thus page 2 and dot 1.
    int64_t page = static_cast<int64_t>((collectionView_->contentOffset().x + width / 2) / width);
    // The copies stand for the real items at the other end, so they light those items' dots.
    if (page <= 0) page = count - 2;
    else if (page >= count - 1) page = 1;
    showCurrentDot(page - 1);
}

void UICarouselLoopView::scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>&) { removeTimerImage(); }

void UICarouselLoopView::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>&) {
    const int64_t count = shownCount();
    if (count > 1) {
        const int64_t page = currentPageIndex();
        // Not animated, because the copy and the real page look the same and the jump should go
        // unseen.
        if (page <= 0) scrollToItemIndex(count - 2, false);
        else if (page >= count - 1) scrollToItemIndex(1, false);
    }
    // The scroll has come to rest, so the page stays for one full duration before paging resumes.
    scheduleRestart(duration_);
}

void UICarouselLoopView::scheduleRestart(double delay) {
    // Several swipes in a row leave one restart waiting, counted from the last of them.
    cancelRestart();
    if (delay <= 0) return;
    auto weak = weakSelf();
    // A one-shot default-mode timer, as a delayed perform would be, but one
    // that does not keep the carousel alive.
    pendingRestart_ = NSTimer::scheduledTimerWithTimeInterval(
        delay,
        [weak](const std::shared_ptr<NSTimer>&) {
            if (auto self = weak.lock()) self->addMoveTimeDelay();
        },
        false);
}

void UICarouselLoopView::cancelRestart() {
    if (pendingRestart_) pendingRestart_->invalidate();
    pendingRestart_ = nullptr;
}

void UICarouselLoopView::addMoveTimeDelay() {
    pendingRestart_ = nullptr;
    setDuration(duration_);
    // The new timer would first tick after another full duration; firing it now moves on at once,
    // as the wait after the swipe is already over. Outside a window no timer was made.
    if (timerImage_) timerImage_->fire();
}

// --- Pages

int64_t UICarouselLoopView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return shownCount();
}

UICollectionViewCellPtr UICarouselLoopView::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<UICollectionViewLoopCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(UICollectionViewLoopCell::kReuseIdentifier, indexPath));
    const int64_t index = indexPath.item();
    // Indexes refer to the strip with its copies, so the check and the lookup both use the shown
    // list.
    if (cell && index >= 0 && index < shownCount())
        UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(
            cell->imageView(), NSURL_Encode::URLWithEncodeString(arrayShowInfos_[static_cast<std::size_t>(index)]->imgUrl),
            bounds().size, UIImage::imageNamed("placeholder_viedo"));
    return cell;
}

std::optional<CGSize> UICarouselLoopView::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    // One item fills the carousel, which keeps the item width equal to the paging width.
    return bounds().size;
}

void UICarouselLoopView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    const int64_t index = indexPath.item();
    if (index < 0 || index >= shownCount()) return;
    // Kept: the owner's action may replace the items.
    const Item item = arrayShowInfos_[static_cast<std::size_t>(index)];
    if (blockEventSelect) blockEventSelect(item);
    reportClickedLiveCarousel(item);
}

void UICarouselLoopView::reportClickedLiveCarousel(const Item& item) {
    // Searched among the real items, so a tap on a copy reports the item's own place: page 4 of C,
    // A, B, C, A gives index 0 and code 105. An item the owner's action has just removed also
    // counts as index 0.
    const auto found = std::find(arrayInfos_.begin(), arrayInfos_.end(), item);
    const int64_t index = found == arrayInfos_.end() ? 0 : found - arrayInfos_.begin();
    const std::string position = "A26:102:" + std::to_string(index + kItemCodeBase);
    Json dimensions = nullptr;
    switch (item->type) {
        case ZUVRollTypeTopic: dimensions = {{"s0018", item->tid}, {"s0019", item->type}}; break;
        case ZUVRollTypeVideo: dimensions = {{"s0018", item->vid}, {"s0019", item->type}}; break;
        case ZUVRollTypeAdWebPage: dimensions = {{"s0018", item->adid}, {"s0019", item->type}}; break;
        case ZUVRollTypeLiveRoom: dimensions = {{"s0018", item->memberid}, {"s0019", item->type}}; break;
        // Other types are still reported, with null dimensions.
        default: break;
    }
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, position, dimensions);
}
