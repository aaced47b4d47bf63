#pragma once
// The home tab. Its navigation bar carries the category bar, filled with
// the server's categories in the user's own order (unless the server forces
// its own) and stored for the next start; opening a category records it
// and clears its "hot" and "new" marks. Below the bar a horizontal pager
// shows one page per bar item: the recommend page for "精选", the live
// page, and a category page per category, kept by vtid for the tab's life.
// A banner tells of a lost network, and a floating button opens the snatch
// pop-up.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/Sort/ZUVToolBarView.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UI/Home/ZUVRecommendControllerDelegate.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureView.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVHomeSort;
class ZUVOneLiveController;
class ZUVViedoTypeController;
class UILabel;
class UITabBarController;

class ZUVHomePageController : public ZUVBaseViewController,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public ZUVRecommendControllerDelegate,
                              public ZUVSnatchTreasureDelegate {
public:
    static constexpr const char* kTitle = "首页";
    static constexpr const char* kNoNetworkText = "没有网络连接，请稍后再试";
    // How long the banner stays after a network check found none.
    static constexpr double kBannerShowTime = 2;
    // How long after the network notification the network is read.
    static constexpr double kNetworkRecheckDelay = 0.3;

    static std::shared_ptr<ZUVHomePageController> create() { return createObject<ZUVHomePageController>(); }
    ~ZUVHomePageController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The tab became visible, or was covered.
    void viewDidAppearEvent();
    void viewDidDisappearEvent();

    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
    // The recommend page, made on first use.
    std::shared_ptr<ZUVRecommendController> controllerRecommendCurrent();
    // The recommend page, or null before it is needed.
    const std::shared_ptr<ZUVRecommendController>& controllerRecommend() const { return recommend_; }
    // The page of bar item `index`, made when needed; null outside the bar.
    std::shared_ptr<UIViewController> pageViewControllerAtIndex(int64_t index);
    // Whether "精选" is the selected item.
    bool implementsRecommendControllerBarSelected() const override { return true; }
    bool recommendControllerBarSelected() const override;
    // The recommend page asks for more of a category: its page is shown.
    void recommendControllerClickMoreVideoType(const std::shared_ptr<ZUVHomeSort>& sort) override;

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    const std::shared_ptr<ZUVToolBarView>& barSort() const { return barSort_; }
    // The bar items of the home page's categories, after "精选".
    void recommendControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVHomeSort>>& sorts) override;
    // The category panel closed: its order becomes the bar's, and the
    // category tapped there (else the one selected before) is selected.
    void eventSortChanged(bool changed, const ZUVSortToolbar::Items& itemsEnd,
                          const std::shared_ptr<ZUVBarItem>& itemClick);
    // Shows the page of the bar item at `index` by code.
    void scrollViewToPage(int64_t index);
    // Everything that follows a change of the current page: the recommend
    // page's play flag, the category's marks and the page-shown event.
    void changeVideoPageTo(int64_t index);

    // Seconds between a category list's arrival and its showing on the bar.
    static constexpr double kApplySortDelay = 1.0;
    // The stored position of a category the user has not placed yet.
    static constexpr int64_t kNewSortIndex = 99999;
    // Orders the server's categories (without "精选": it is put in front)
    // and shows them kApplySortDelay later, the selected category kept.
    void changeVideoSort(const ZUVSortToolbar::Items& items);
    // The first item of `items` with `vtid`, or null.
    static std::shared_ptr<ZUVBarItem> itemFromVtid(int64_t vtid, const ZUVSortToolbar::Items& items);

    // Seconds a code-driven page change keeps the pager's scrolling off the bar.
    static constexpr double kQuickSelectSettle = 0.2;

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

    // --- The no-network banner.
    std::shared_ptr<UIView> notiView() const { return notiView_.lock(); }
    std::shared_ptr<UILabel> notiLabel() const { return notiLabel_.lock(); }
    // Reads the network kNetworkRecheckDelay later: without one the banner
    // shows for kBannerShowTime.
    void netWorkChanged(const NSObjectPtr& notification);

    // --- The app's own notifications.
    void appBecomeActiveNotification();
    void notification_LoginByTokenSuccess();

    // --- The floating snatch button and its pop-up.
    // Made on first read; hidden for good when the remote switch says so.
    const std::shared_ptr<UIButton>& duobaoButton();
    const std::shared_ptr<ZUVSnatchTreasureView>& snatureView() const { return snatureView_; }
    // Opens the pop-up, or closes the open one.
    void buttonClicked(const NSObjectPtr& sender);
    void snatchTreasureViewDidShow(const std::shared_ptr<ZUVSnatchTreasureView>& view) override;
    void snatchTreasureViewDidDismiss(const std::shared_ptr<ZUVSnatchTreasureView>& view) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRecommendController> recommend_;
    std::shared_ptr<ZUVOneLiveController> live_;
    std::map<int64_t, std::shared_ptr<ZUVViedoTypeController>> controllerInfos_;
    std::shared_ptr<UICollectionView> collectionView_;
    bool isSelectIndexQuickly_ = false;
    int64_t seleceIndexQuickly_ = 0;
    std::shared_ptr<ZUVToolBarView> barSort_;
    // Until the first category list is shown.
    bool hasFirstIn_ = true;
    std::weak_ptr<UIView> notiView_;
    std::weak_ptr<UILabel> notiLabel_;
    std::shared_ptr<UIButton> duobaoButton_;
    std::shared_ptr<ZUVSnatchTreasureView> snatureView_;

    void configNavbar();
    void configView();
    void configNotiView();
    void addNotification();
    void configDuobaoButton();
    // Pins the snatch button to the lower right of `host`.
    void placeDuobaoButtonOn(const std::shared_ptr<UIView>& host);
    void duoButttonClickedIsOpen(bool open);
    // The banner behind the navigation bar (hidden: `reachable`), the
    // pager below it when it shows.
    void placeNotiViewReachable(bool reachable);
    // The tab bar controller when it is the only screen of the navigation
    // stack (nothing pushed over the tabs), else null.
    std::shared_ptr<UITabBarController> soleTabBarController() const;
    // Makes `items` the bar's and selects the first item with `vtid` (the
    // first item when none has it).
    void applyBarItems(const ZUVSortToolbar::Items& items, int64_t vtid);
    // The selected item's vtid; 0 for "精选" or no valid selection.
    int64_t selectedVtid() const;
    // Shows an ordered list on the bar and stores it as the order in force.
    void applyVideoSort(const ZUVSortToolbar::Items& items, int64_t index);
    void trackPageShown(const ZUVBarItem& item, int64_t index);
};
