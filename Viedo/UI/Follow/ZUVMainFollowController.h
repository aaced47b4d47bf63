#pragma once
// The follow tab (tab 1): two pages side by side in a sideways paging
// scroll view, picked by the two titles in the tab's own bar: "动态", the
// dynamics feed of followed users, and "推荐", the suggested users. A user
// signed out at the first appearance lands on "推荐". The tab passes the tab
// bar's events on to the page shown, starts a page when it comes into view
// (and stops the feed's inline play when it leaves), lets only the shown
// page's list answer the status-bar tap, and records the page-show event
// for title switches and repeated tab taps.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/TitleView/ZUVTitleView.h"
#include "UI/Follow/ZUVDynamicControllerDelegate.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"

class ZUVDynamicController;
class ZUVNewestController;

class ZUVMainFollowController : public ZUVBaseViewController,
                                public UIScrollViewDelegate,
                                public ZUVDynamicControllerDelegate {
public:
    static constexpr const char* kTitle = "关注";
    static constexpr const char* kDynamicTitle = "动态";
    static constexpr const char* kNewestTitle = "推荐";
    static constexpr const char* kTabPageCode = "A17";
    static constexpr const char* kDynamicPageCode = "A18";
    static constexpr const char* kNewestPageCode = "A19";
    static constexpr const char* kPageShowEvent = "e3002";
    static constexpr int64_t kPageShowRouteBase = 102;
    static constexpr uint32_t kBackgroundColor = 0x272729;
    static constexpr double kBarHeight = 64;

    static std::shared_ptr<ZUVMainFollowController> create() { return createObject<ZUVMainFollowController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // --- Sent by the main tab bar
    // The tab was selected.
    virtual void eventForTapTabbarController();
    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
    // An upload began (the tab bar selected this tab): show the feed, where
    // its strip shows.
    virtual void changeIndexForUoloadVideo();

    // The two titles; made on first use. Its selectIndex is the page shown.
    std::shared_ptr<ZUVTitleView> titleView();
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZUVDynamicController>& controllerDynamic() const { return controllerDynamic_; }
    const std::shared_ptr<ZUVNewestController>& controllerNewest() const { return controllerNewest_; }
    bool showed() const { return showed_; }

    // --- ZUVDynamicControllerDelegate
    void dynamicControllerClickToFollow() override;
    bool implementsDynamicControllerClickToFollow() const override { return true; }
    bool dynamicControllerShowingNow() override;
    bool implementsDynamicControllerShowingNow() const override { return true; }

    // --- The page scroll view
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) override;

    // Switches to a page as a title tap does: scroll, start, page-show event.
    void clickTitleView_toScollPageToIndex(int64_t index);
    void changePageToIndex(int64_t index);
    void scrollViewToTopStatus();
    void staticsPageShowEventByIndex(int64_t index);

private:
    std::shared_ptr<ZUVMainFollowController> sharedSelf();
    void configNavigationBar();
    // A switch by title that also selects the title.
    void switchToPage(int64_t index);

    std::shared_ptr<ZUVTitleView> titleView_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<ZUVDynamicController> controllerDynamic_;
    std::shared_ptr<ZUVNewestController> controllerNewest_;
    bool showed_ = false;
    // The page last started.
    int64_t pageShown_ = 0;
};
