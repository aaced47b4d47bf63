#pragma once
// The reward strip of the play screen: who tipped the video. A paging area
// shows first the top rewarders' avatars (ZUVRewardTopFewCell), then one
// page per single reward (ZUVRewardTopSingleCell); at the right a fixed
// area shows "<n>人打赏" with a list mark. A tap on the avatars or on the
// right area asks the delegate to open the video's reward list.
//
// With more than one page the area holds n + 2 items (the last page, the n
// pages, the first page again) so that paging wraps without a jump the eye
// sees. A timer pages every `duration` seconds in the common modes (it goes
// on while the user scrolls something else) holding the strip weakly; every
// move counts, and with `repeat` off the strip stops for good once it has
// shown the first page again. Leaving the window stops the timer.
#include <cstdint>
#include <memory>
#include <vector>

#include "NSTimer.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UICollectionViewFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIPageControl.h"
#include "UIView.h"
#include "Value.h"

class ZUVRewardVideoView;

class ZUVRewardVideoViewDelegate {
public:
    virtual ~ZUVRewardVideoViewDelegate() = default;
    virtual void tapRewardVideoView(const std::shared_ptr<ZUVRewardVideoView>& view) = 0;
};

class ZUVRewardVideoView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    static constexpr double kRightViewWidth = 100;
    static constexpr double kPageControlHeight = 22;
    static constexpr double kListMarkSide = 15;
    static constexpr double kListMarkRight = 10;
    static constexpr double kCountGap = 5;
    static constexpr double kCountFontSize = 11;
    static constexpr double kLineHeight = 0.5;
    static constexpr const char* kListMarkImage = "reward_list";

    static std::shared_ptr<ZUVRewardVideoView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRewardVideoView>([&](ZUVRewardVideoView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    ~ZUVRewardVideoView() override;
    void layoutSubviews() override;
    void willMoveToSuperview(const UIViewPtr& newSuperview) override;
    void willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) override;

    void setDuration(double seconds) { duration_ = seconds; }
    double duration() const { return duration_; }
    void setIsAutoScroll(bool autoScroll) { isAutoScroll_ = autoScroll; }
    bool isAutoScroll() const { return isAutoScroll_; }
    // Keep paging after one pass.
    bool repeat = false;
    // 1 pages vertically (and has no page dots); anything else horizontally.
    void setMode(int64_t mode);
    int64_t mode() const { return mode_; }
    void setDelegate(std::weak_ptr<ZUVRewardVideoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ZUVRewardVideoViewDelegate> delegate() const { return delegate_.lock(); }
    // The pages: a list of ZUVRewardInfo for the top-few page, a
    // ZUVRewardInfo for each single page. Shows the first page and, with
    // more than one and isAutoScroll, starts the timer.
    void setRewardInfoArr(Value::List pages);
    const Value::List& rewardInfoArr() const { return pages_; }
    // Shows "<total>人打赏".
    void setTotalReawardPerson(int64_t total);
    int64_t totalReawardPerson() const { return total_; }
    // Stops the paging timer and drops it.
    void invalidateTimer();
    void gotoRewardTopList();

    // One timed move: on to the next item, animated.
    void nextPage();
    // Moves to item `item` unless the pass is over (then stops the timer).
    void scrollToCrtPage(int64_t item, bool animated);

    const std::shared_ptr<NSTimer>& timer() const { return timer_; }
    // Page moves made so far; never reset.
    double count() const { return count_; }
    double Self_W = 0;
    double Self_H = 0;
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UICollectionViewFlowLayout>& layout() const { return layout_; }
    // Null in mode 1.
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
    const UIViewPtr& rightView() const { return rightView_; }
    const UIViewPtr& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<UILabel>& rewardMemberNumLabel() const { return rewardMemberNumLabel_; }

    // --- Collection
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    int64_t pageCount() const { return static_cast<int64_t>(pages_.size()); }
    // The extent of one page along the paging direction.
    double pageExtent() const;
    double offsetAlong() const;
    CGPoint offsetOfItem(int64_t item) const;
    void startTimer();
    void tapRightView(const NSObjectPtr& sender);

    std::shared_ptr<NSTimer> timer_;
    double count_ = 0;
    bool isAutoScroll_ = false;
    int64_t mode_ = 0;
    double duration_ = 0.5;
    std::weak_ptr<ZUVRewardVideoViewDelegate> delegate_;
    Value::List pages_;
    int64_t total_ = 0;
    std::shared_ptr<UICollectionViewFlowLayout> layout_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIPageControl> pageControl_;
    UIViewPtr rightView_;
    std::shared_ptr<UIImageView> listMark_;
    std::shared_ptr<UILabel> rewardMemberNumLabel_;
    UIViewPtr bottomLine_;
};
