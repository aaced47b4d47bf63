#pragma once
// Page 0 of the follow tab ("动态"): the newest videos of the people the user
// follows, 20 at a time ("GetSelfFollowVideoList") with feed ads of area 6
// mixed in, played inline while the list scrolls. Signed out it shows the
// not-signed-in placeholder and asks nothing. A refresh remembers the time
// of the newest video shown, so the server can count what is new since then
// ("dynamics", announced by a banner that slides in over the list).
//
// Above the list sits the strip of the user's own upload (uploading,
// succeeded, failed with retry and delete); a just-published video becomes
// the first row.
//
// Favours, comments, follows and shares made elsewhere change the records
// on the main queue and show at the next appearance; a share shows at once
// while the page is on screen.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "KeyValueObserving.h"
#include "UI/Follow/ZUVDynamicControllerDelegate.h"
#include "UI/Home/Rows/ZUVPageRequests.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVDynamicControllerModel;
class ZUVHolderView;
class ZUVResult;
class ZUVUploadView;
class ZUVVideoListRows;
class ZUVViedoInfo;

class ZUVDynamicController : public UIPlayerViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "GetSelfFollowVideoList";
    static constexpr int64_t kPageCount = 20;
    static constexpr const char* kPageCode = "A18";
    static constexpr double kTabBarHeight = 49;
    static constexpr double kNavigationBarHeight = 64;
    static constexpr double kUploadStripHeight = 50;
    static constexpr double kUploadStripDuration = 0.3;
    static constexpr double kUploadCloseDelay = 5;
    static constexpr double kBannerTop = 7;
    static constexpr double kBannerSlideDuration = 0.5;
    static constexpr double kBannerShownSeconds = 2;
    static constexpr const char* kRefusedContentText = "视频包含敏感或色情内容，发布失败！";
    static constexpr int64_t kRefusedContentCode = -15;
    static constexpr const char* kRetryFailedText = "重新上传操作失败";
    static constexpr const char* kDeleteQuestion = "确定删除该视频？";

    static std::shared_ptr<ZUVDynamicController> create() { return createObject<ZUVDynamicController>(); }
    ~ZUVDynamicController() override;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override;

    std::weak_ptr<ZUVDynamicControllerDelegate> delegate;

    // --- Sent by the follow tab
    // The page became the visible one.
    void eventViewWillAppear();
    // The follow tab was selected while this page is.
    void eventForTapTabbarController();
    // The selected follow tab was tapped again: a refresh when signed in.
    void changeToolBarAgainSelect();

    // --- State
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUVDynamicControllerModel>& modelController() const { return modelController_; }
    const std::shared_ptr<ZUVVideoListRows>& rows() const { return rows_; }
    const std::shared_ptr<ZUVUploadView>& uploadView() const { return uploadView_; }
    const std::shared_ptr<UIView>& bgTableView() const { return bgTableView_; }
    // Each made on first use.
    std::shared_ptr<ZUVHolderView> holderViewNoLogin();
    std::shared_ptr<ZUVHolderView> holderViewNoFollow();
    std::shared_ptr<ZUVHolderView> holderViewNetFailed();
    // The strip's height now: 0 hidden, 50 shown.
    double uploadStripHeight() const { return uploadStripHeight_; }

    // --- Loading
    void refreshHeader();
    void refreshFooter();
    void getViedoListDatasFromIsFirstPage(bool firstPage);

    // --- Rows
    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    // The play screen deleted a video.
    void deleteVideoByVid(int64_t vid);

    // --- Notifications
    void changeFavorStatusNumber(const NSObjectPtr& notification);
    void changeDiscussNumber(const NSObjectPtr& notification);
    void changeFollowStatusNotification(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);
    void notificationLoginSuccess(const NSObjectPtr& notification);
    void notificationLoginOut(const NSObjectPtr& notification);

    // --- The upload strip (ZUVDynamicController+Upload.cpp)
    void showUploadViewAnimated(bool animated);
    void removeUploadView();
    // Hides the strip and forgets the last upload's state (drafts stay).
    void hiddenUploadView();
    // Asks, then hides.
    void deleteUploadState();
    void uploadRestart();
    void uploadEventStatus(const NSObjectPtr& notification);
    void uploadTouchLimit(const NSObjectPtr& notification);
    // Puts the published video first; 5 s later the strip closes when the
    // task is idle.
    void uploadSuccess();

    // --- The banner
    // Slides a banner announcing `number` new dynamics in and out (below 1:
    // none).
    void showDynamicUpdateNumber(int64_t number);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVDynamicController> sharedSelf();
    void configView();
    void addNotifications();
    void beginHeaderRefresh();
    void endLoading(bool firstPage);
    void getVideoList(const std::shared_ptr<ZUVResult>& result, bool firstPage, ZUVPageRequests::Ticket ticket);
    void installPage(Value::List entries, bool firstPage, const Json& reply, ZUVPageRequests::Ticket ticket);
    void configShowSuccess(bool success, bool firstPage);
    void setFooter(const std::shared_ptr<ZUVHolderView>& holder);
    void notificationShareVideoSuccess();
    // Whether the follow tab shows this page now (tab 1, its page 0).
    bool pageOnScreenInTabBar() const;
    void openVideo(NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video);
    void configUploadStrip();
    void layoutUploadStrip(bool animated);
    void observeUploadTask();

    std::shared_ptr<ZUVDynamicControllerModel> modelController_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVVideoListRows> rows_;
    std::shared_ptr<ZUVUploadView> uploadView_;
    std::shared_ptr<UIView> bgTableView_;
    std::shared_ptr<ZUVHolderView> holderViewNoLogin_;
    std::shared_ptr<ZUVHolderView> holderViewNoFollow_;
    std::shared_ptr<ZUVHolderView> holderViewNetFailed_;
    std::unique_ptr<KeyValueObservation> uploadingObservation_;
    double uploadStripHeight_ = 0;
    ZUVPageRequests pageRequests_;
};
