#pragma once
// The lists tab: ranking lists of videos by rank list. A 200-point head (a
// picture, a search entry and the category bar along its bottom) sits
// above a horizontal pager with one page per rank list, all inside one
// vertical scroll view. Scrolling up collapses the head by 136 points,
// once and for good, leaving the status-bar area and the bar; from then on
// only the page's own list scrolls.
//
// The rank lists come from the server ("GetBangList"); when that fails the
// tab shows one "全网榜" page (bid 0) that knows of the failure and asks
// the tab to try again when pulled. Pages are kept by bid for the tab's
// life; a new list keeps the selected rank list when it still has it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/ZUVAllNetListControllerDelegate.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIScrollViewDelegate.h"
#include "Value.h"

class ZUVAllNetListController;
class ZUVBangItem;
class ZUVListTopView;
class ZUVSortToolbar;
class ZUVTouchScrollView;

class ZUVListViewController : public ZUVBaseViewController,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public ZUVAllNetListControllerDelegate {
public:
    static constexpr const char* kTitle = "榜单";
    static constexpr const char* kApiKey = "GetBangList";
    static constexpr const char* kDefaultListName = "全网榜";
    static constexpr const char* kGoTopViewListNotification = "goTopViewList";
    static constexpr double kHeadHeight = 200;
    // How far the head collapses: all but the status-bar area and the bar.
    static constexpr double kCollapseHeight = 136;
    static constexpr double kTabBarHeight = 49;
    // Seconds a code-driven page change keeps the pager's scrolling off the bar.
    static constexpr double kQuickSelectSettle = 0.2;
    static constexpr double kSearchButtonStart = 40;
    static constexpr double kSearchButtonAlpha = 0.4;

    static std::shared_ptr<ZUVListViewController> create() { return createObject<ZUVListViewController>(); }

    bool customNavigationBar() const override { return true; }
    bool prefersStatusBarHidden() const override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleLightContent; }
    void viewDidLoad() override;

    // --- From the tab bar
    // The tab was selected.
    virtual void eventForTapTabbarController();
    // The tab was tapped while selected: with the head collapsed, the
    // current page refreshes.
    virtual void changeToolBarAgainSelect();

    // --- The pages' delegate
    void allNetListHasNotLoadInfoRetry() override;
    bool bangListItemSortSelected(const std::shared_ptr<ZUVBangItem>& item) override;

    // --- Rank lists
    void getBangList();
    // A reply's "data": a non-empty array becomes the bar's lists.
    void handelRequestResult(const Json& data);
    void allNetListControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVBangItem>>& items);
    // The new lists on the bar, the selected rank list kept by bid.
    void changeVideoSort(const std::vector<std::shared_ptr<ZUVBangItem>>& items);
    // The one "全网榜" page after a failed request.
    void handelRequestBangListFailNetFail();

    // --- Pages
    // The page of bar item `index`, made when needed; null outside the bar.
    std::shared_ptr<ZUVAllNetListController> pageViewControllerAtIndex(int64_t index);
    void changeVideoPageTo(int64_t index);
    void scrollViewToPage(int64_t index);

    // --- The head
    void barToTopSettings();
    void changeTopSubViewAlpha(double offset);
    void showOrHiddenSortBarRightBtn(double offset);
    // maxAlpha at `start`, 0 at the collapse height.
    static double alphaByOffset(double offset, double start, double maxAlpha);
    // Both search buttons: the search page.
    void searchButtonClick(const NSObjectPtr& sender);

    // --- Views and state
    const std::shared_ptr<ZUVTouchScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZUVListTopView>& topView() const { return topView_; }
    const std::shared_ptr<ZUVSortToolbar>& barSort() const { return barSort_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIButton>& searchBarButton() const { return searchBarButton_; }
    const UIViewPtr& barSeperateLine() const { return barSeperateLine_; }
    const std::map<int64_t, std::shared_ptr<ZUVAllNetListController>>& controllerInfos() const {
        return controllerInfos_;
    }
    std::shared_ptr<ZUVAllNetListController> currentListController() const { return currentListController_; }
    double currentOffsetY() const { return currentOffsetY_; }
    bool canScroll() const { return canScroll_; }
    bool isTopIsCanNotMoveTabView() const { return isTopIsCanNotMoveTabView_; }
    bool isNetFail() const { return isNetFail_; }
    bool isBangListFail() const { return isBangListFail_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                              int64_t section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(const Collection& collectionView,
                                                                   const Layout& layout, int64_t section) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVListViewController> sharedSelf();
    void buildScrollView();
    void buildHead();
    void buildPager();
    // The route of the page at `index` for the rank list `bid`.
    static std::string pageRoute(int64_t index, int64_t bid);
    std::shared_ptr<ZUVBangItem> bangItemAt(int64_t index) const;
    void outerViewDidScroll(double offset);
    void pagerDidScroll(const UIScrollView& pager);

    std::shared_ptr<ZUVTouchScrollView> scrollView_;
    std::shared_ptr<ZUVListTopView> topView_;
    std::shared_ptr<ZUVSortToolbar> barSort_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::map<int64_t, std::shared_ptr<ZUVAllNetListController>> controllerInfos_;
    std::shared_ptr<ZUVAllNetListController> currentListController_;
    std::shared_ptr<UIButton> searchBarButton_;
    UIViewPtr barSeperateLine_;
    double currentOffsetY_ = 0;
    bool canScroll_ = false;
    bool isTopIsCanNotMoveTabView_ = false;
    bool isTopIsCanNotMoveTabViewPre_ = false;
    bool isSelectIndexQuickly_ = false;
    int64_t seleceIndexQuickly_ = 0;
    bool isNetFail_ = false;
    bool isBangListFail_ = false;
};
