/*
 * Shows pictures as an endless, self-advancing carousel on a paging scroll view. setImageInfos
 * pads the list with a copy at either end, and landing on a copy is followed by an unanimated jump
 * to the real page. A repeating timer drives scrollImageTime; a swipe's deceleration stops it, and
 * its end schedules a one-shot restart. currentPageIndex_ counts positions in the padded list, and
 * with kPageTagBase added it is also the page's tag. The data source fills the pages and hears
 * about page changes and taps.
 */
#include "Common/Carousel/UIPageCollectionView.h"

#include <algorithm>

#include "Common/Carousel/UIPageItemView.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UIApplication.h"
#include "UIImageView.h"
#include "UITapGestureRecognizer.h"

namespace {
// The pictures' height to width, as the design gives it in single precision.
constexpr float kCarouselShape = 0.5597015f;
// Where changeWidth leaves 335 as it is, heightCarousel gives about 187.5.
constexpr double kCarouselDesignWidth = 335;
}  // namespace

std::shared_ptr<UIPageCollectionView> UIPageCollectionView::create(CGRect frame) {
    return createObject<UIPageCollectionView>([&](UIPageCollectionView& view) { return view.initWithFrame(frame); });
}

bool UIPageCollectionView::initWithFrame(CGRect frame) {
    if (!UIScrollView::initWithFrame(frame)) return false;
    setPagingEnabled(true);
    showsHorizontalScrollIndicator = false;
    setBackgroundColor(UIColor::clearColor());
    // The view is its own delegate, which is how the deceleration callbacks below reach it.
    // shared_from_this needs an owning shared pointer, so the view has to be made through create.
    setDelegate(std::static_pointer_cast<UIPageCollectionView>(shared_from_this()));
    return true;
}

UIPageCollectionView::~UIPageCollectionView() {
    // The run loop holds a scheduled timer by itself, so without this the repeating one would go
    // on firing with nothing left to move.
    if (timerImage_) timerImage_->invalidate();
    if (pendingRestart_) pendingRestart_->invalidate();
}

bool UIPageCollectionView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UIPageCollectionView> actions{{"imageViewClick:", &UIPageCollectionView::imageViewClick}};
    return actions.find(this, name, handler) || UIScrollView::lookupAction(name, handler);
}

double UIPageCollectionView::heightCarousel() {
    return ZUVCommonDefine::changeWidth(kCarouselDesignWidth) * static_cast<double>(kCarouselShape);
}

void UIPageCollectionView::setImageInfos(const std::vector<std::shared_ptr<ZUVRollModel>>& infos) {
    imageInfos_ = infos;
    shownInfos_.clear();
    if (infos.size() >= 2) {
        // The infos A, B, C become C, A, B, C, A: positions 1 to 3 are the real pages, 0 and 4 the
        // copies that make wrapping look continuous.
        shownInfos_.push_back(infos.back());
        shownInfos_.insert(shownInfos_.end(), infos.begin(), infos.end());
        shownInfos_.push_back(infos.front());
    } else {
        shownInfos_ = infos;
    }
    showsDefaultImage_ = infos.empty() && defaultImage_;
    buildPages();
    // Restarts the interval for the new list; fewer than two infos leave nothing to rotate, so the
    // timers stop.
    if (infos.size() >= 2) setDuration(duration_);
    else removeTimerImage();
}

void UIPageCollectionView::buildPages() {
    for (const auto& subview : subviews()) subview->removeFromSuperview();
    CGSize size = bounds().size;
    if (showsDefaultImage_) {
        auto picture = UIImageView::create(CGRectMake(0, 0, size.width, size.height));
        picture->setImage(defaultImage_);
        picture->setContentMode(UIViewContentModeScaleAspectFill);
        addSubview(picture);
    } else {
        auto self = shared_from_this();
        for (std::size_t i = 0; i < shownInfos_.size(); ++i) {
            auto page = UIView::create(CGRectMake(static_cast<double>(i) * size.width, 0, size.width, size.height));
            // The tag carries the position, which layoutSubviews and currentPageItemViewCenter use
            // to match a view to its info.
            page->setTag(kPageTagBase + static_cast<int64_t>(i));
            addSubview(page);
            if (auto source = dataSource()) source->scrollImagesFromView(page, shownInfos_[i]);
            page->addGestureRecognizer(UITapGestureRecognizer::create(self, "imageViewClick:"));
        }
    }
    std::size_t count = shownCount();
    // A content height of zero rules out vertical scrolling. Three infos at a width of 375 make
    // five pages, 1875 points wide.
    setContentSize(CGSizeMake(size.width * static_cast<double>(count), 0));
    // A single page (or none) rests at the start, also after a longer list
    // had moved the offset onto a later page.
    int64_t firstPage = count >= 2 ? 1 : 0;
    setContentOffsetAnimated(CGPointMake(static_cast<double>(firstPage) * size.width, 0), false);
    currentPageIndex_ = firstPage;
}

void UIPageCollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    CGSize size = bounds().size;
    for (const auto& subview : subviews()) {
        int64_t index = subview->tag() - kPageTagBase;
        // Leaves alone the subviews that are not pages, such as those the scroll view may add
        // itself, and the default picture, which stands for no info.
        if (index < 0 || static_cast<std::size_t>(index) >= shownInfos_.size() || showsDefaultImage_) continue;
        subview->setFrame(CGRectMake(static_cast<double>(index) * size.width, 0, size.width, size.height));
    }
}

void UIPageCollectionView::setDuration(double duration) {
    duration_ = duration;
    cancelRestart();
    if (timerImage_) timerImage_->invalidate();
    timerImage_ = nullptr;
    // Zero or less stops the rotation. The value stays stored, so a later restart through
    // addMoveTimeDelay finds it and stays stopped too.
    if (duration <= 0) return;
    duration_ = std::max(duration, kMinimumDuration);
    // Held weakly because the run loop keeps the timer and its block, which would otherwise keep
    // the carousel alive.
    std::weak_ptr<UIPageCollectionView> weakSelf = std::static_pointer_cast<UIPageCollectionView>(shared_from_this());
    timerImage_ = NSTimer::scheduledTimerWithTimeInterval(
        duration_,
        [weakSelf](const std::shared_ptr<NSTimer>&) {
            if (auto self = weakSelf.lock()) self->scrollImageTime();
        },
        true);
}

// The index is a position in the padded list, so with two or more infos the first real picture is
// at 1.
void UIPageCollectionView::scrollToItemIndex(int64_t index, bool animated) {
    setContentOffsetAnimated(CGPointMake(static_cast<double>(index) * pageWidth(), 0), animated);
}

std::shared_ptr<ZUVRollModel> UIPageCollectionView::currentPageInfoCenter() const {
    if (currentPageIndex_ < 0 || static_cast<std::size_t>(currentPageIndex_) >= shownInfos_.size()) return nullptr;
    return shownInfos_[static_cast<std::size_t>(currentPageIndex_)];
}

UIViewPtr UIPageCollectionView::currentPageItemViewCenter() {
    auto page = viewWithTag(kPageTagBase + currentPageIndex_);
    // Looks inside the page for a view tagged kPageTagBase, so an item view that the data source
    // adds is found by that tag.
    return page ? page->viewWithTag(kPageTagBase) : nullptr;
}

void UIPageCollectionView::resetPageItemView(const UIViewPtr& view) {
    // Null and views of another type fail the cast and are ignored, so callers can pass whatever
    // the lookup gave them.
    auto itemView = std::dynamic_pointer_cast<UIPageItemView>(view);
    if (!itemView) return;
    itemView->imageViewToPlay()->setAlpha(1);
    itemView->labelDesc()->setAlpha(1);
    itemView->labelCountIndex()->setAlpha(1);
    itemView->imageViewMask()->setAlpha(1);
}

void UIPageCollectionView::resetPageitemViewCurrent() { resetPageItemView(currentPageItemViewCenter()); }

void UIPageCollectionView::configScrollPageInfo() {
    if (auto source = dataSource()) source->scrollImagesToInfo(currentPageInfoCenter(), currentPageItemViewCenter());
}

void UIPageCollectionView::scrollImageToNextPage() { scrollImageTime(); }

int64_t UIPageCollectionView::pageUnderOffset() const {
    double width = pageWidth();
    if (width <= 0) return 0;
    // The offset goes through single precision first, so a page boundary
    // reached by animation counts as that page.
    return static_cast<int64_t>(static_cast<float>(contentOffset().x) / width);
}

void UIPageCollectionView::scrollImageTime() {
    std::size_t count = shownCount();
    if (count < 2) return;
    // A skipped tick leaves the timer running, so rotation resumes by itself once the app is back
    // and the flag is set.
    if (UIApplication::sharedApplication()->applicationState() == UIApplicationStateBackground) return;
    if (!ZUVDataManager::sharedDataManager()->isShowControllerRecommend) return;

    auto last = static_cast<int64_t>(count) - 1;
    int64_t next = pageUnderOffset() + 1;
    int64_t newIndex = next;
    // Reached when the offset lies a whole page or more before the start, since truncation turns
    // smaller negative offsets into page 0.
    if (next == 0) {
        scrollToItemIndex(0, true);
        newIndex = last - 1;
        jumpLater(newIndex);
    } else {
        scrollToItemIndex(next, true);
        // With three infos the last position is 4, a copy of the first picture. The scroll
        // animates onto it, while position 1 is already recorded as current and shown after the
        // delayed jump.
        if (next == last) {
            newIndex = 1;
            jumpLater(newIndex);
        }
    }
    restOldPageAndMakeCurrent(newIndex);
    configScrollPageInfo();
}

void UIPageCollectionView::jumpLater(int64_t page) {
    std::weak_ptr<UIPageCollectionView> weakSelf = std::static_pointer_cast<UIPageCollectionView>(shared_from_this());
    // The wait lets the scroll animation play; jumping at once would cut it short.
    DispatchQueue::main()->after(kWrapJumpDelay, [weakSelf, page] {
        if (auto self = weakSelf.lock()) self->jumpTo(page);
    });
}

void UIPageCollectionView::jumpTo(int64_t page) { scrollToItemIndex(page, false); }

void UIPageCollectionView::restOldPageAndMakeCurrent(int64_t page) {
    // Has to run before the index changes, because the lookup goes by currentPageIndex_ and would
    // otherwise reset the new page instead of the old one.
    resetPageItemView(currentPageItemViewCenter());
    currentPageIndex_ = page;
}

void UIPageCollectionView::scrollImageToNextPageDelay(double delay) {
    // The delay serves both as the wait before the restart and as the new interval; the lower
    // limit is applied when the restart calls setDuration.
    duration_ = delay;
    scheduleRestart(delay);
}

void UIPageCollectionView::scrollImageToPagePlace() {
    if (imageInfos_.empty()) return;
    // Drops the fraction, so at a width of 375 an offset of 600 settles back on page 1, at 375.
    int64_t page = pageWidth() > 0 ? static_cast<int64_t>(contentOffset().x / pageWidth()) : 0;
    jumpTo(page);
    restOldPageAndMakeCurrent(page);
    configScrollPageInfo();
}

void UIPageCollectionView::removeTimerImage() {
    // Both timers have to go, since a pending restart would bring the repeating one back.
    cancelRestart();
    if (timerImage_) timerImage_->invalidate();
    timerImage_ = nullptr;
}

void UIPageCollectionView::scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>&) {
    removeTimerImage();
}

void UIPageCollectionView::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>&) {
    std::size_t count = shownCount();
    if (count < 2) return;
    auto last = static_cast<int64_t>(count) - 1;
    int64_t page = pageUnderOffset();
    // Swaps a copy for its real page without animation. With five positions, 0 goes to 3 and 4
    // goes to 1, so the user can keep swiping the same way.
    if (page == 0) {
        jumpTo(last - 1);
        restOldPageAndMakeCurrent(last - 1);
    } else if (page == last) {
        jumpTo(1);
        restOldPageAndMakeCurrent(1);
    } else {
        currentPageIndex_ = page;
    }
    scheduleRestart(duration_);
    configScrollPageInfo();
}

void UIPageCollectionView::imageViewClick(const NSObjectPtr& sender) {
    auto tap = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    auto page = tap ? tap->view() : nullptr;
    double width = pageWidth();
    if (!page || width <= 0 || imageInfos_.empty()) return;
    // The midpoint keeps the division clear of page boundaries: the page at 375 to 750 gives 562.5
    // / 375 = 1.5, hence 1. A copy holds the same info as its real page, so a tap on either
    // reports the same item.
    auto index = static_cast<int64_t>(CGRectGetMidX(page->frame()) / width);
    if (index < 0 || static_cast<std::size_t>(index) >= shownInfos_.size()) return;
    if (auto source = dataSource()) source->scrollImagesDidSelectItemInfo(shownInfos_[static_cast<std::size_t>(index)]);
}

void UIPageCollectionView::scheduleRestart(double delay) {
    // Replaces an earlier request, so repeated swipes leave at most one restart pending.
    cancelRestart();
    std::weak_ptr<UIPageCollectionView> weakSelf = std::static_pointer_cast<UIPageCollectionView>(shared_from_this());
    // A one-shot default-mode timer, as a delayed perform would be, but one
    // that does not keep the carousel alive.
    pendingRestart_ = NSTimer::scheduledTimerWithTimeInterval(
        std::max(delay, 0.0),
        [weakSelf](const std::shared_ptr<NSTimer>&) {
            if (auto self = weakSelf.lock()) self->addMoveTimeDelay();
        },
        false);
}

void UIPageCollectionView::cancelRestart() {
    if (pendingRestart_) pendingRestart_->invalidate();
    pendingRestart_ = nullptr;
}

void UIPageCollectionView::addMoveTimeDelay() {
    pendingRestart_ = nullptr;
    setDuration(duration_);
    // Moves on at once instead of waiting a further interval: with a duration of 5 seconds the
    // next page comes 5 seconds after the swipe settles, not 10.
    if (timerImage_) timerImage_->fire();
}
