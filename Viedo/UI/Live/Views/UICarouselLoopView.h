#pragma once
// The live page's carousel: one full-width page per roll item, looping
// without end both ways, paging by itself on a timer, with page dots and a
// tap block for the owner.
//
// With n >= 2 items the pages are [last, item 1 ... item n, first]: the
// real items are pages 1 ... n, and arriving on one of the two copies jumps
// without animation to the real page it copies. It keeps the first few
// items it is given (kMostItems), and shows as many dots of them as fit
// across its width. The timer runs in the run loop's default mode, so it
// waits while a finger is on the carousel; it and the restart after a swipe
// hold the carousel weakly, and both stop when the carousel leaves the
// window (it starts again when it comes back) or goes away.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Common/Carousel/ZUVPageControl.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "NSTimer.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIView.h"

class ZUVLiveRollPageInfo;

class UICarouselLoopView : public UIView,
                           public UICollectionViewDataSource,
                           public UICollectionViewDelegateFlowLayout {
public:
    using Item = std::shared_ptr<ZUVLiveRollPageInfo>;

    // Automatic paging is never faster than this.
    static constexpr double kMinimumDuration = 0.4;
    // How long the step onto a copy at either end animates before the jump.
    static constexpr double kWrapJumpDelay = 0.2;
    static constexpr double kDotSize = 5;
    static constexpr double kDotSpacing = 5;
    static constexpr double kDotBottomMargin = 5;
    // Items beyond this many are left out: a page and a dot are built for
    // each item kept.
    static constexpr std::size_t kMostItems = ZUVReplyList::kMostInCarousel;

    static std::shared_ptr<UICarouselLoopView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    ~UICarouselLoopView() override;

    // Replaces the items with the first kMostItems of `infos` (nulls left
    // out), rebuilds the pages and rests on the first item.
    void setArrayInfos(const std::vector<Item>& infos);
    const std::vector<Item>& arrayInfos() const { return arrayInfos_; }
    // The pages shown, the two copies included.
    const std::vector<Item>& arrayShowInfos() const { return arrayShowInfos_; }

    // Seconds between automatic steps: 0 or less stops them, anything else
    // is raised to kMinimumDuration and (re)starts a repeating timer.
    double duration() const { return duration_; }
    void setDuration(double duration);
    // Cancels a pending restart and stops the timer.
    void removeTimerImage();
    const std::shared_ptr<NSTimer>& timerImage() const { return timerImage_; }

    // The owner's action for a tapped page's item (a copy counts as its
    // real item).
    std::function<void(const Item& item)> blockEventSelect;

    // Sets the horizontal offset to page k.
    void scrollToItemIndex(int64_t index, bool animated);
    // The page under the offset, as the timer reads it.
    int64_t currentPageIndex() const;

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUVPageControl>& pageControl() const { return pageControl_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

private:
    std::vector<Item> arrayInfos_;
    std::vector<Item> arrayShowInfos_;
    double duration_ = 0;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUVPageControl> pageControl_;
    std::shared_ptr<NSTimer> timerImage_;
    std::shared_ptr<NSTimer> pendingRestart_;

    std::weak_ptr<UICarouselLoopView> weakSelf();
    double pageWidth() const;
    int64_t shownCount() const { return static_cast<int64_t>(arrayShowInfos_.size()); }
    void startTimer();
    void scrollImageTime();
    void jumpLater(int64_t page);
    void scheduleRestart(double delay);
    void cancelRestart();
    // The restart after a swipe: paging at the current interval, one step
    // at once.
    void addMoveTimeDelay();
    // The dots shown: one per item, as many as fit across the width.
    uint64_t dotCount() const;
    // Marks the dot of the real item at `index` (the last dot for an item
    // beyond the dots shown).
    void showCurrentDot(int64_t index);
    void layoutPageControl();
    // Where the tap's analytics put the item.
    void reportClickedLiveCarousel(const Item& item);
};
