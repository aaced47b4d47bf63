#pragma once
// One ranking list of the lists tab: the videos of one rank list, paged
// from the server 20 at a time with the rank lists' ads mixed in, as video
// rows with a rank badge (ad rows count in the ranks). Videos play inline;
// a tap opens the play screen. The tab makes one page per rank list,
// tells it the outer scroll offset and when it becomes current; a page
// loads the first time it is current and again when it becomes current on
// a later day than its last load.
//
// The page's table sits in the tab's outer scroll view: until the tab's
// head has collapsed by 136 points, the table holds its offset at the top
// and the outer view scrolls instead.
//
// A failed first page is asked once more at once. Favours, comments,
// follows, shares and sign-out made elsewhere are applied to the list on
// the main queue; records changed while the page is away are redrawn when
// it appears again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "NSIndexPath.h"
#include "UI/Home/Rows/ZUVPageRequests.h"
#include "UI/Home/ZUVAllNetListControllerDelegate.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVBangItem;
class ZUVLoadFailedView;
class ZUVLoadNothingView;
class ZUVResult;
class ZUVVideoListRows;
class ZUVViedoInfo;

class ZUVAllNetListController : public UIPlayerViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "GetBangVideos";
    static constexpr int64_t kPageCount = 20;
    static constexpr const char* kPlayPageCode = "A21";
    // Posted by the lists tab once its head has collapsed.
    static constexpr const char* kGoTopViewListNotification = "goTopViewList";
    // Posted by the play screen after the user blocked its video.
    static constexpr const char* kAddToBlackListNotification = "addToBlackList";
    static constexpr double kBlackListRemoveDelay = 0.3;
    // How far the tab's head collapses before the table scrolls itself.
    static constexpr double kOuterCollapseHeight = 136;
    static constexpr double kTabBarHeight = 49;
    static constexpr uint32_t kBackgroundColor = 0x272729;

    static std::shared_ptr<ZUVAllNetListController> create() { return createObject<ZUVAllNetListController>(); }
    ~ZUVAllNetListController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // --- Sent by the lists tab
    // The page became current: the first time it loads (unless the tab's
    // list of rank lists failed); later only on a new day.
    virtual void loadInfoNeeded();
    void setSuperOffsetY(double offset);
    double superOffsetY() const { return superOffsetY_; }
    // The tab was selected: a page loaded today restarts inline play.
    virtual void eventForTapTabbarController();
    // The play screen deleted a video.
    void deleteVideoByVid(int64_t vid);

    std::shared_ptr<ZUVBangItem> itemSort;
    std::weak_ptr<ZUVAllNetListControllerDelegate> delegate;
    bool isNetFail = false;       // the tab's list request failed in transport
    bool isBanglistFail = false;  // the tab's list request failed in any way

    // --- State
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The rows in order: ZUVViedoInfo videos and ZUVAdInfo ads.
    const Value::List& arrayViedos() const { return arrayViedos_; }
    const std::shared_ptr<ZUVVideoListRows>& rows() const { return rows_; }
    const std::optional<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    // Made on first use; the table's footer while they apply.
    const std::shared_ptr<ZUVLoadNothingView>& footNothingView() const { return footNothingView_; }
    const std::shared_ptr<ZUVLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    bool hasLoadInfo() const { return hasLoadInfo_; }
    bool needReloadData() const { return needReloadData_; }
    bool canScroll() const { return canScroll_; }
    bool isNotFirstLoadPage() const { return isNotFirstLoadPage_; }
    // A page of this rank list was applied today (device calendar).
    bool loadedToday() const;

    // --- Loading
    void refreshHeader();
    void refreshFooter();
    // Sends one request; `retry` marks the one repeat of a failed first page.
    void requestPage(bool firstPage, bool retry);

    // --- Rows
    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

    // --- Notifications
    void changeFavorStatusNumber(const NSObjectPtr& notification);
    void changeDiscussNumber(const NSObjectPtr& notification);
    void changeFollowStatusNotification(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);
    void notificationLoginOut(const NSObjectPtr& notification);
    void notificationGoTopViewList(const NSObjectPtr& notification);
    void handleAddingBlackList(const NSObjectPtr& notification);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVAllNetListController> sharedSelf();
    int64_t bid() const;
    void buildTable();
    void addNotifications();
    void beginHeaderRefresh();
    void handleReply(bool exchanged, const std::shared_ptr<ZUVResult>& result, bool firstPage, bool retry,
                     ZUVPageRequests::Ticket ticket);
    void applyReply(const std::shared_ptr<ZUVResult>& result, bool firstPage, bool retry, ZUVPageRequests::Ticket ticket);
    void installPage(Value::List rows, bool firstPage, bool replyHadVideos, ZUVPageRequests::Ticket ticket);
    // After a first page: autoplay, then the footer.
    void finishFirstPage();
    void configTableFootView();
    void openVideo(NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video);
    void removeBlockedVideo();
    // Runs a change of the rows on the main queue; a change marks the
    // page for a reload when it next appears.
    void changeRows(std::function<bool(Value::List& rows)> change);

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVVideoListRows> rows_;
    Value::List arrayViedos_;
    std::optional<NSIndexPath> selectedIndexPath_;
    std::weak_ptr<ZUVViedoInfo> selectedVideo_;
    int64_t selectedVid_ = 0;
    std::shared_ptr<ZUVLoadNothingView> footNothingView_;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView_;
    double superOffsetY_ = 0;
    bool hasLoadInfo_ = false;
    bool needReloadData_ = false;
    bool canScroll_ = false;
    bool isNotFirstLoadPage_ = false;
    // Asked to load before the table existed.
    bool needLoadInfo_ = false;
    ZUVPageRequests pageRequests_;
};
