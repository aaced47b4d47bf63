#pragma once
// The lower half of another user's centre: a segment of tabs, a horizontal
// pager with one page per tab and, unless the snatch switch hides it, the
// reward row under the segment. Built from a configuration array (per tab:
// "title", "icon", "view" the page's class name, "position", "viewFlag"
// true for a page that is no table); the known pages are wired to the
// target (the centre). Horizontal drags post "horizonSliping" from this
// view (ZUVNestedScroll) and a settled page selects its segment.
#include <memory>
#include <string>
#include <vector>

#include "Common/Segment/ZUVSegment.h"
#include "Json.h"
#include "NSAttributedString.h"
#include "UI/Follow/RewardWinView.h"
#include "UI/Follow/ZUVQnTabViewDelegate.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"
#include "UIView.h"
#include "UIViewController.h"

class ZUVFavorCollectionViewController;
class ZUVUserVideoViewController;

class ZUVQnTabView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr double kSegmentHeight = 55;
    static constexpr double kBarHeight = 64;
    static constexpr uint32_t kPageBackground = 0xF4F4F4;
    static constexpr const char* kEmptyVideosText = "这家伙还没有发过视频!";
    static constexpr const char* kEmptyFavoursText = "这家伙还没有收藏过视频!";
    static constexpr const char* kVideoPageClass = "ZUVUserVideoViewController";
    static constexpr const char* kFavorPageClass = "ZUVFavorCollectionViewController";

    static std::shared_ptr<ZUVQnTabView> create(const Json& tabConfigArray, const NSObjectPtr& target);
    bool initWithTabConfigArray(const Json& tabConfigArray, const NSObjectPtr& target);

    const std::shared_ptr<ZUVSegment>& segmentView() const { return segmentView_; }
    const std::shared_ptr<UIScrollView>& tabContentView() const { return tabContentView_; }
    // Made on first use.
    const std::shared_ptr<RewardWinView>& rewardWinView();
    const std::shared_ptr<ZUVUserVideoViewController>& userVideoViewVc() const { return userVideoViewVc_; }
    const std::shared_ptr<ZUVFavorCollectionViewController>& userFavorViewVc() const { return userFavorViewVc_; }
    // Every page made, in tab order.
    const std::vector<UIViewControllerPtr>& pages() const { return pages_; }

    std::weak_ptr<ZUVQnTabViewDelegate> delegate;
    void setAttrStr(const NSAttributedStringPtr& text);

    // The pages' load-more footers and the reward row's tap.
    void loadMoreData();
    void tapRewardRow();

    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildSegment(const std::vector<std::string>& titles, const std::vector<std::string>& icons);
    void buildPager(std::size_t pageCount);
    void addPage(const Json& entry);
    void setViewsobject(const UIViewControllerPtr& page, const std::string& className);
    void postSliping(int state);

    std::weak_ptr<NSObject> target_;
    std::shared_ptr<ZUVSegment> segmentView_;
    std::shared_ptr<UIScrollView> tabContentView_;
    std::shared_ptr<RewardWinView> rewardWinView_;
    std::shared_ptr<ZUVUserVideoViewController> userVideoViewVc_;
    std::shared_ptr<ZUVFavorCollectionViewController> userFavorViewVc_;
    std::vector<UIViewControllerPtr> pages_;
};
