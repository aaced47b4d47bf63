#pragma once
// The mine tab: the signed-in user's own centre. The centre header
// (background photo, avatar, badges, nickname, signature, likes and plays),
// a segment into the published and favourite videos, and rows into the
// reward centre, coins, drafts, messages, follows, fans, play history,
// downloads and settings. It loads the user's details when the tab is
// selected, refreshes the coin balance when the app becomes active, keeps
// the follow and favour counts in step with notifications, shows the
// unread-message dot and the downloads' state, lets the user change the
// background photo, and switches between a signed-in and a signed-out look.
// Its own transparent bar fades in as the header scrolls away.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "Common/Segment/ZUVSegment.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSError.h"
#include "UI/Follow/ZUVUserFansControllerDelegate.h"
#include "UI/Follow/ZUVUserFollowControllerDelegate.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingControllerDelegate.h"
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoControllerDelegate.h"
#include "UI/PersonalCenter/Controllers/ZUVUserVideoControllerDelegate.h"
#include "UI/PersonalCenter/Model/ZUVMycenterItem.h"
#include "UI/PersonalCenter/Views/ZUVPersonalHeaderView.h"
#include "UIImagePickerController.h"
#include "UILabel.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVAlert;

class ZUVMyCenterController : public ZUVBaseViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public ZUVSegmentDelegate,
                              public ZUVUserVideoControllerDelegate,
                              public ZUVUserFavorVideoControllerDelegate,
                              public ZUVUserFollowControllerDelegate,
                              public ZUVUserFansControllerDelegate,
                              public ZUVSettingControllerDelegate,
                              public UIImagePickerControllerDelegate {
public:
    static constexpr const char* kTitle = "我的";
    static constexpr const char* kSignedOutTitle = "未登录";
    static constexpr const char* kVideosLabel = "发布的视频";
    static constexpr const char* kFavorLabel = "收藏的视频";
    static constexpr const char* kLikedLabel = "喜欢的视频";
    static constexpr const char* kSignedOutDetail = "登录Quavel记录精彩世界";
    static constexpr const char* kDetailFormat = "获得%s个点赞  %s次播放";
    static constexpr const char* kDownloadingText = "正在缓冲      ";
    static constexpr const char* kOfflineMessage = "您似乎已断开与互联网的连接,请联网重试";
    static constexpr const char* kDetailsFailedMessage = "获取用户信息失败,是否重试?";
    static constexpr const char* kBackgroundSheetTitle = "修改背景图";
    static constexpr const char* kUploadingStatus = "正在上传";
    static constexpr const char* kUploadedToast = "上传成功";
    static constexpr const char* kUploadFailedToast = "上传文件出错!";
    static constexpr const char* kNoCameraMessage = "您的设备不支持照相机";
    static constexpr const char* kFollowCountNotification = "FollowOrCancelFollow";
    static constexpr double kRowHeight = 55;
    static constexpr double kSegmentHeight = 55;
    static constexpr double kHeaderHeight = 224;
    static constexpr double kHeaderExtraHeight = 80;
    static constexpr double kTabBarHeight = 49;

    static std::shared_ptr<ZUVMyCenterController> create() { return createObject<ZUVMyCenterController>(); }
    ~ZUVMyCenterController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The tab was selected: the user's details are due again (the first
    // request after creation redraws fully, later ones the counts).
    virtual void needReloadMyCenterData();
    void requestUserInfomationIsRefresh(bool isRefresh);
    void configUserInfo(const std::shared_ptr<ZUVPersonInfo>& person, bool isRefresh);
    void getUserInfoError(const std::shared_ptr<NSError>& error);
    void configLogoutUI();

    // Setting the user also makes it the process-wide current user.
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(const std::shared_ptr<ZUVPersonInfo>& person);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUVPersonalHeaderView>& tableHeader() const { return tableHeader_; }
    const std::shared_ptr<ZUVSegment>& segmentView() const { return segmentView_; }
    const std::shared_ptr<ZUVNavigationBar>& navBarView() const { return navBarView_; }
    const std::shared_ptr<ZUVRefreshDownHeader>& refreshView() const { return refreshView_; }
    // The row type codes by section, built once on first use.
    const std::vector<std::vector<int64_t>>& itemsArray();
    std::shared_ptr<UILabel> notifyView() const { return notifyView_.lock(); }
    bool showAlert() const { return showAlert_; }
    bool needReLoadInfo() const { return needReLoadInfo_; }

    // Row taps and the pages behind them.
    void gotoNextPageWithType(int64_t type);
    void didJumpToPageFlag(int64_t flag);
    void selectUserNotification();

    // Header taps.
    void tapUserIcon(const NSObjectPtr& gesture);
    void clickTableHeaderSign();
    void tapbackImageView();
    void pickBackImageWithCamera();
    void pickBackImageWithPhotoAlbum();
    void updataUserHeadImgWithIconImage(const UIImagePtr& image, const std::string& url);

    // Notifications.
    void appBecomeActive();
    void changeFavorStatusNumber(const NSObjectPtr& notification);
    void userfollowOrCancelFollow(const NSObjectPtr& notification);
    void loginSuccess();
    void logout();
    void hasNewUnreadNotify();
    void hasNoUnreadNotify();
    void downloadDidFinish();

    // Table.
    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForHeaderInSection() const override { return true; }
    double heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForFooterInSection() const override { return true; }
    UIViewPtr viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;

    // The segment and the pages that report back.
    void selectIndex(ZUVSegment& segment, int64_t index) override;
    void userVideoVc(const std::shared_ptr<ZUVUserVideoController>& controller, const Json& counter) override;
    void favorVideoVc(const std::shared_ptr<ZUVUserFavorVideoController>& controller, const Json& counter) override;
    void followVc(const std::shared_ptr<ZUVUserFollowController>& controller, const Json& counter) override;
    void fansVc(const std::shared_ptr<ZUVUserFansController>& controller, const Json& counter) override;
    void settingVcIconImage(const std::shared_ptr<ZUVSettingController>& controller, const UIImagePtr& image,
                            const std::string& iconUrl) override;
    void settingVcNickChange(const std::shared_ptr<ZUVSettingController>& controller, const std::string& nick) override;
    void settingVcGenderChange(const std::shared_ptr<ZUVSettingController>& controller, int64_t gender) override;

    // The background picker.
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVPersonalHeaderView> tableHeader_;
    std::shared_ptr<ZUVSegment> segmentView_;
    std::shared_ptr<ZUVNavigationBar> navBarView_;
    std::shared_ptr<ZUVRefreshDownHeader> refreshView_;
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    bool needReLoadInfo_ = false;
    bool showAlert_ = false;
    bool itemsBuilt_ = false;
    bool hasUnread_ = false;
    std::vector<std::vector<int64_t>> itemsArray_;
    std::weak_ptr<UILabel> notifyView_;
    // The observations held now, so none is added twice.
    std::vector<std::string> observed_;

    std::shared_ptr<ZUVMyCenterController> self();
    static bool signedIn();
    void configTable();
    void configHeader();
    void setttingSegmentView();
    void configCustomNavigation();
    void observe(const std::string& selector, const std::string& name);
    void stopObserving(const std::string& name);
    void configNotifyNotification();
    void observeSignedIn();
    void takeBarStrip();
    void relayHeader();
    void showSegmentCounts();
    void showUnreadDot();
    void openSignIn();
    void push(const UIViewControllerPtr& controller);
    void fillRow(const std::shared_ptr<class ZUVPersonalBasicCell>& cell, int64_t type, bool lastInSection);
    void uploadBackground(const UIImagePtr& image);
};
