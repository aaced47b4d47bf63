#pragma once
// The notification centre: the like, comment and official pages side by
// side in a paging scroll view under a title row of three tabs ("点赞",
// "评论", "官方") whose red dots follow the unread counters. It opens on the
// first kind with unread notices (else likes) and clears that kind's
// counter; each page starts its first pull-down the first time it is
// shown. My centre's messages row pushes it with its analytics route.
//
// A tab tap scrolls to the page and records "e3002" at the page's code; a
// swipe changes the page (its counter is cleared by the page) without the
// event. Leaving recounts the total, which the tab bar's and my centre's
// dots follow. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "NSObject.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"

class ZUVNotifyListController;
class ZUVNotifyLikeController;
class ZUVNotifyCommentController;
class ZUVNotifyOfficialController;
class ZUVTitleView;

class ZUVNotifyMainController : public ZUVBaseViewController, public UIScrollViewDelegate {
public:
    static constexpr const char* kPageShowEvent = "e3002";
    static constexpr int64_t kPageCount = 3;
    static constexpr double kBarHeight = 64;

    static std::shared_ptr<ZUVNotifyMainController> create() { return createObject<ZUVNotifyMainController>(); }
    ~ZUVNotifyMainController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void backAction() override;

    // Picks the first tab with unread notices, clears its counter and
    // lights the other tabs' dots.
    void handleNotifyMsgDot();
    void clickTitleView_toScollPageToIndex(int64_t index);
    void changePageToIndex(int64_t index);
    void enterHereWithIndex(int64_t index);
    void staticsPageShowEventByIndex(int64_t index);
    void hasNewUnreadNotify();
    void hasNoUnreadNotify();
    void back() { backAction(); }

    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) override;

    // The tab's analytics position code ("A22", "A27", "A23").
    static const char* positionCode(int64_t index);

    const std::shared_ptr<ZUVTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<UIScrollView>& scrollViewPage() const { return scrollViewPage_; }
    const std::shared_ptr<ZUVNotifyLikeController>& controllerLike() const { return controllerLike_; }
    const std::shared_ptr<ZUVNotifyCommentController>& controllerComment() const { return controllerComment_; }
    const std::shared_ptr<ZUVNotifyOfficialController>& controllerOfficial() const { return controllerOfficial_; }
    std::shared_ptr<ZUVNotifyListController> pageAt(int64_t index) const;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildPages();
    void buildBar();
    void addNotifications();

    std::shared_ptr<ZUVTitleView> titleView_;
    std::shared_ptr<UIScrollView> scrollViewPage_;
    std::shared_ptr<ZUVNotifyLikeController> controllerLike_;
    std::shared_ptr<ZUVNotifyCommentController> controllerComment_;
    std::shared_ptr<ZUVNotifyOfficialController> controllerOfficial_;
};
