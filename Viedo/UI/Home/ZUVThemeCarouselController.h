#pragma once
// The page of one topic: a stretchy picture as the table header, a row with
// the topic's description, then the topic's videos as video rows with the
// topic ads mixed in, paged 20 at a time, with inline autoplay. The page's
// own bar starts clear over a shade and turns solid, with the topic's name,
// as the picture scrolls away. The first refresh loads the topic (with one
// immediate retry); later pulls reload only the videos.
//
// Opened with create(), setInfoTopic() (the id is enough), the route, a push.
#include <cstdint>
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/Home/Rows/ZUVPageRequests.h"
#include "UI/Player/UIPlayerViewController.h"
#include "Value.h"

class ZUVHomeTopicModel;
class ZUVLoadFailedView;
class ZUVRefreshDownHeader;
class ZUVResult;
class UINavigationController;
class UITableViewScaleView;
class ZUVVideoListRows;

class ZUVThemeCarouselController : public UIPlayerViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
public:
    static constexpr const char* kTopicKey = "GetHomeTopicWithFirstPage";
    static constexpr const char* kVideosKey = "GetTopicVideos";
    static constexpr int64_t kPageCount = 20;
    static constexpr const char* kPageCode = "A09";
    static constexpr double kBarHeight = 64;

    static std::shared_ptr<ZUVThemeCarouselController> create() { return createObject<ZUVThemeCarouselController>(); }
    ~ZUVThemeCarouselController() override;

    // Pushes the page of topic `tid` on `navigation` (when there is one),
    // `name` shown until the topic loads, opened from `route`.
    static std::shared_ptr<ZUVThemeCarouselController> pushTopic(const std::shared_ptr<UINavigationController>& navigation,
                                                                 int64_t tid, const std::string& name,
                                                                 const std::string& route);

    // The topic; its id is enough, the page loads the topic itself.
    void setInfoTopic(std::shared_ptr<ZUVHomeTopicModel> topic) { infoTopic_ = std::move(topic); }
    const std::shared_ptr<ZUVHomeTopicModel>& infoTopic() const { return infoTopic_; }
    const Value::List& arrayViedos() const { return arrayViedos_; }
    bool hasLoadInfo() const { return hasLoadInfo_; }
    bool needReloadData() const { return needReloadData_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UITableViewScaleView>& headerScaleView() const { return headerScaleView_; }
    const std::shared_ptr<UIImageView>& imageViewMask() const { return imageViewMask_; }
    const std::shared_ptr<ZUVLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    const std::shared_ptr<ZUVRefreshDownHeader>& refreshView() const { return refreshView_; }
    const std::shared_ptr<ZUVVideoListRows>& rows() const { return rows_; }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void refreshHeader();
    void refreshFooter();
    void requestTopicInfoIsAgain(bool isAgain);
    void getViedoListDatasFromIsFirstPage(bool firstPage);

    double compareTableViewIgnoreHeight() override { return kBarHeight; }
    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    // The notifications that keep the rows in step.
    void changeFavorStatusNumber(const NSObjectPtr& notification);
    void changeDiscussNumber(const NSObjectPtr& notification);
    void changeFollowStatusNotification(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVThemeCarouselController> sharedSelf();
    void configTable();
    void configNavBar();
    void getTopicInfo(const std::shared_ptr<ZUVResult>& result);
    void installTopic(const std::shared_ptr<ZUVHomeTopicModel>& topic, Value::List entries);
    void getPageTopicList(const std::shared_ptr<ZUVResult>& result, bool firstPage, ZUVPageRequests::Ticket ticket);
    void installPage(Value::List entries, bool firstPage, bool replyHadVideos, ZUVPageRequests::Ticket ticket);
    void endLoading(bool firstPage);
    // The rows are replaced by a first page (the topic's or a reload's).
    void firstPageShown();
    void endRefreshHeader();
    void configTableFootView();
    void applyBarFade(double offsetY);

    std::shared_ptr<ZUVHomeTopicModel> infoTopic_;
    Value::List arrayViedos_;
    bool hasLoadInfo_ = false;
    bool needReloadData_ = false;
    bool footerAttached_ = false;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVRefreshDownHeader> refreshView_;
    std::shared_ptr<UITableViewScaleView> headerScaleView_;
    std::shared_ptr<UIImageView> imageViewMask_;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView_;
    std::shared_ptr<ZUVVideoListRows> rows_;
    ZUVPageRequests pageRequests_;
};
