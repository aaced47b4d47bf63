#pragma once
// The picture carousel: a horizontally paging scroll view with one page per
// item that loops endlessly both ways and pages by itself on a timer.
//
// With n >= 2 items the pages are [last, item 0 ... item n-1, first]: the
// real items are pages 1 ... n, and arriving on one of the two copies at
// the ends jumps without animation to the real page it copies. Each page is
// a plain view tagged 10 + index that the data source fills. The timer runs
// in the run loop's default mode, so it waits while a finger drags; it also
// skips its ticks in the background and while the recommend page is not on
// screen. The timer and a pending restart hold the carousel weakly and stop
// when it goes away.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Carousel/UIPageCollectionViewDataSource.h"
#include "NSTimer.h"
#include "UIImage.h"
#include "UIScrollView.h"

class ZUVRollModel;

class UIPageCollectionView : public UIScrollView, public UIScrollViewDelegate {
public:
    // Page views are tagged kPageTagBase + index; the content a data source
    // puts in a page carries kPageTagBase as well.
    static constexpr int64_t kPageTagBase = 10;
    // Automatic paging is never faster than this.
    static constexpr double kMinimumDuration = 0.4;
    // How long the step onto a copy at either end animates before the jump.
    static constexpr double kWrapJumpDelay = 0.2;

    static std::shared_ptr<UIPageCollectionView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    ~UIPageCollectionView() override;

    // The height owners give the carousel: 335 design points scaled to the
    // screen, in the pictures' shape.
    static double heightCarousel();

    // Replaces the items and rebuilds every page.
    void setImageInfos(const std::vector<std::shared_ptr<ZUVRollModel>>& infos);
    const std::vector<std::shared_ptr<ZUVRollModel>>& imageInfos() const { return imageInfos_; }

    // Shown alone, filling the carousel, when there are no items.
    const UIImagePtr& defaultImage() const { return defaultImage_; }
    void setDefaultImage(const UIImagePtr& image) { defaultImage_ = image; }
    // Kept for the owner; pages always take the carousel's own size.
    CGSize pageSize() const { return pageSize_; }
    void setPageSize(CGSize size) { pageSize_ = size; }

    std::shared_ptr<UIPageCollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<UIPageCollectionViewDataSource>& dataSource) { dataSource_ = dataSource; }

    // Seconds between automatic steps: 0 or less stops them, anything else
    // is raised to kMinimumDuration and (re)starts a repeating timer.
    double duration() const { return duration_; }
    void setDuration(double duration);
    const std::shared_ptr<NSTimer>& timerImage() const { return timerImage_; }
    void setTimerImage(const std::shared_ptr<NSTimer>& timer) { timerImage_ = timer; }

    // The page at rest: an index into the shown pages (1 ... n are the items).
    int64_t currentPageIndex() const { return currentPageIndex_; }
    void setCurrentPageIndex(int64_t index) { currentPageIndex_ = index; }
    // How many pages there are (the two copies included).
    std::size_t numberOfPages() const { return shownCount(); }

    void scrollToItemIndex(int64_t index, bool animated);
    // The item of the current page; null without one.
    std::shared_ptr<ZUVRollModel> currentPageInfoCenter() const;
    // The content of the current page: the view tagged 10 inside the page
    // view tagged 10 + index (the page itself for page 0). Null when that
    // page is missing.
    UIViewPtr currentPageItemViewCenter();
    // Brings an item view's overlays back to rest (full alpha); other views
    // are left alone.
    static void resetPageItemView(const UIViewPtr& view);
    void resetPageitemViewCurrent();
    // Tells the data source the current item and its view.
    void configScrollPageInfo();

    // One automatic step now, under the same conditions as the timer's.
    void scrollImageToNextPage();
    // Sets the interval and restarts automatic paging that many seconds
    // later; a running timer runs on until then.
    void scrollImageToNextPageDelay(double delay);
    // Jumps to the whole page under the offset and makes it current.
    void scrollImageToPagePlace();
    // Cancels a pending restart and stops the timer.
    void removeTimerImage();
    void removeTimer() { removeTimerImage(); }

    void layoutSubviews() override;

    // Its own delegate: a swipe stops the timer and restarts it after it
    // comes to rest.
    void scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::vector<std::shared_ptr<ZUVRollModel>> imageInfos_;
    // The pages' items: [last, items..., first] for two or more items.
    std::vector<std::shared_ptr<ZUVRollModel>> shownInfos_;
    // No items: the default image is the one page.
    bool showsDefaultImage_ = false;
    int64_t currentPageIndex_ = 0;
    UIImagePtr defaultImage_;
    CGSize pageSize_;
    std::weak_ptr<UIPageCollectionViewDataSource> dataSource_;
    double duration_ = 0;
    std::shared_ptr<NSTimer> timerImage_;
    std::shared_ptr<NSTimer> pendingRestart_;

    std::size_t shownCount() const { return showsDefaultImage_ ? 1 : shownInfos_.size(); }
    double pageWidth() const { return bounds().size.width; }
    void buildPages();
    // The automatic step the timer runs.
    void scrollImageTime();
    // The page under the offset, as a whole number.
    int64_t pageUnderOffset() const;
    // Moves to `page` without animation a moment later, after the animated
    // step onto a copy.
    void jumpLater(int64_t page);
    void jumpTo(int64_t page);
    // Makes `page` current after bringing the old current page to rest.
    void restOldPageAndMakeCurrent(int64_t page);
    void imageViewClick(const NSObjectPtr& sender);
    void scheduleRestart(double delay);
    void cancelRestart();
    // The restart: paging at the current interval, the first step at once.
    void addMoveTimeDelay();
};
