#pragma once
// Another user's centre: the stretching header (ZUVPersonalHeaderView) as
// the header of one outer table whose single row holds the tab view
// (ZUVQnTabView: the person's videos and favourites under a segment, and
// the reward row). The outer table scrolls until the tab strip docks under
// the page's own 64-point bar, then the selected page scrolls on; a page
// back at its top hands the drag back (ZUVNestedScroll). The bar fades in
// as the header scrolls away and carries the follow button.
//
// Opened with create(), setUserInfo() (the uid is enough; the router does
// not open it for the signed-in user) and a push. Pulling the header down
// reloads the person and the shown page. Follows and unfollows post
// "FollowOrCancelFollow" and tell the delegate.
#include <cstdint>
#include <memory>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Segment/ZUVSegmentDelegate.h"
#include "Common/Views/ZUVHeaderTouchRecognizeSimultaneousTableView.h"
#include "UI/Follow/ZUVCollectItemBaseViewControllerDelegate.h"
#include "UI/Follow/ZUVQnTabViewDelegate.h"
#include "UI/Follow/ZUVTableItemBaseViewControllerDelegate.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterControllerDelegate.h"
#include "UIButton.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVPersonInfo;
class ZUVPersonalHeaderView;
class ZUVQnTabView;
class ZUVRefreshDownHeader;
class ZUVResult;

class ZUVOtherCenterController : public ZUVBaseViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public ZUVQnTabViewDelegate,
                                 public ZUVSegmentDelegate,
                                 public ZUVTableItemBaseViewControllerDelegate,
                                 public ZUVCollectItemBaseViewControllerDelegate,
                                 public ZUVAlertDelegate {
public:
    static constexpr const char* kDetailKey = "GetUserDetailInfo";
    static constexpr const char* kFollowKey = "FollowUser";
    static constexpr const char* kUnfollowKey = "UnFollowUser";
    static constexpr const char* kFollowCountNotification = "FollowOrCancelFollow";
    static constexpr const char* kUserInfoFailedText = "获取用户信息失败!";
    static constexpr const char* kUnfollowQuestion = "确定不再关注此人？";
    static constexpr double kBarHeight = 64;
    static constexpr double kHeaderHeight = 250;
    static constexpr double kHeaderExtraHeight = 80;
    static constexpr uint32_t kTableBackground = 0xF5F5F5;
    static constexpr double kFollowButtonWidth = 60;
    static constexpr double kFollowButtonHeight = 26;
    // Where the bar's picture is cut from the header's background.
    static constexpr double kBarStripAboveBottom = 224;

    static std::shared_ptr<ZUVOtherCenterController> create() { return createObject<ZUVOtherCenterController>(); }
    ~ZUVOtherCenterController() override;

    // The person; its uid is what the page loads by.
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    std::weak_ptr<ZUVOtherCenterControllerDelegate> delegate;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // --- State
    const std::shared_ptr<ZUVHeaderTouchRecognizeSimultaneousTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUVPersonalHeaderView>& tableHeader() const { return tableHeader_; }
    const std::shared_ptr<ZUVQnTabView>& tabView() const { return tabView_; }
    const std::shared_ptr<ZUVNavigationBar>& navBarView() const { return navBarView_; }
    const std::shared_ptr<UIButton>& followButton() const { return followButton_; }
    const std::shared_ptr<ZUVRefreshDownHeader>& refreshView() const { return refreshView_; }
    int64_t contentType() const { return contentType_; }
    int64_t videoPage() const { return videoPage_; }
    int64_t favorPage() const { return favorPage_; }
    bool isFavorLoaded() const { return isFavorLoaded_; }
    bool canRefresh() const { return canRefresh_; }
    bool canScroll() const { return canScroll_; }
    bool isPinned() const { return isTopIsCanNotMoveTabView_; }
    // The outer offset at which the tab strip docks under the bar.
    double pinOffset() const;

    // --- Loading
    void refreshAction();
    void requestUserInfo();
    void configUserInfo(const std::shared_ptr<ZUVPersonInfo>& person);

    // --- Follow
    void clickFollowButton();
    void followUser();
    void unfollowUser(const std::shared_ptr<ZUVPersonInfo>& person);
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // --- Header and bar taps
    void tapUserIcon(const NSObjectPtr& gesture);
    void clickTableHeaderSign();
    // A tap on the bar: the selected page scrolls to its top.
    void scrollToTopAction();

    // --- The outer table (ZUVOtherCenterController+Scrolling.cpp)
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void leaveTop(const NSObjectPtr& notification);
    void horizonSliping(const NSObjectPtr& notification);

    // --- Tabs and pages
    void selectIndex(ZUVSegment& segment, int64_t index) override;
    void loadMoreDataByTabView(ZUVQnTabView& tabView) override;
    void clickedGotoDuobaoHome() override;
    void tabViewScrollHorizen(const std::shared_ptr<UIScrollView>& pager) override;
    void tabViewScrollHorizen_End(const std::shared_ptr<UIScrollView>& pager) override;
    void tabItemEndRefresh() override;
    void tablViewScrollDidEnd(const std::shared_ptr<UITableView>& tableView) override;
    void tablViewDidScroll(const std::shared_ptr<UITableView>& tableView) override;
    void collectItemRefreshLocalUserInfoByDic(const Json& counters) override;
    void collectEndRefresh() override;
    void colllectScrollDidEnd(const std::shared_ptr<UICollectionView>& collectionView) override;
    void collectDidScroll(const std::shared_ptr<UICollectionView>& collectionView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVOtherCenterController> sharedSelf();
    void buildTabView();
    void buildTable();
    void buildHeader();
    void buildNavigationBar();
    void relayHeader();
    void takeBarStrip();
    void drawFollowButton();
    void showCounts();
    void applyUserReply(const std::shared_ptr<ZUVResult>& result);
    void changeRelation(const std::shared_ptr<ZUVPersonInfo>& person, bool follow, bool succeeded);
    void applyBarEffects(double y);
    void pageDidScroll(UIScrollView& page, int64_t& lastOffset);
    // Puts the reward row into the tab view or into the selected page's
    // header strip, by the outer offset.
    void changeMaskViewSuperView();
    void putRewardRowInTabView();
    UIViewPtr selectedPageHeader() const;
    UIScrollView* selectedPageList() const;

    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::shared_ptr<ZUVHeaderTouchRecognizeSimultaneousTableView> tableView_;
    std::shared_ptr<ZUVPersonalHeaderView> tableHeader_;
    std::shared_ptr<ZUVQnTabView> tabView_;
    std::shared_ptr<ZUVNavigationBar> navBarView_;
    std::shared_ptr<UIButton> followButton_;
    std::shared_ptr<ZUVRefreshDownHeader> refreshView_;
    std::shared_ptr<ZUVPersonInfo> unfollowPerson_;
    std::string headerBackImage_;
    int64_t contentType_ = 0;
    int64_t videoPage_ = 0;
    int64_t favorPage_ = 0;
    int64_t videoViewLastcontentOffset_ = 0;
    int64_t collectViewLastcontentOffset_ = 0;
    bool isFavorLoaded_ = false;
    bool isFirstLoadUserInfo_ = false;
    bool canRefresh_ = false;
    bool canScroll_ = false;
    bool isTopIsCanNotMoveTabView_ = false;
    bool isTopIsCanNotMoveTabViewPre_ = false;
    bool adjustingOffset_ = false;
};
