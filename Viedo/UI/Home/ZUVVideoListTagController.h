#pragma once
// The videos that carry one tag ("#tag#" in the bar): video rows with the
// feed ads of the tag lists, paged 20 at a time, with inline autoplay. The
// first page loads on each appearance until one has loaded; a failure with
// an empty list shows the network-failure holder, whose button loads again.
// Opened with create(), setLabelItem(), then a push.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"
#include "UI/Home/Rows/ZUVPageRequests.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/Player/UIPlayerViewController.h"

class ZUVHolderView;
class ZUVResult;
class ZUVVideoLabel;
class ZUVVideoListRows;
class ZUVVideoListTagControllerModel;

class ZUVVideoListTagController : public UIPlayerViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "GetVideoListOfLabel";
    static constexpr int64_t kPageCount = 20;
    static constexpr const char* kPlayPageCode = "A18";

    static std::shared_ptr<ZUVVideoListTagController> create() { return createObject<ZUVVideoListTagController>(); }
    ~ZUVVideoListTagController() override;

    void setLabelItem(std::shared_ptr<ZUVVideoLabel> label) { labelItem_ = std::move(label); }
    const std::shared_ptr<ZUVVideoLabel>& labelItem() const { return labelItem_; }
    const std::shared_ptr<ZUVVideoListTagControllerModel>& modelController() const { return modelController_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUVVideoListRows>& rows() const { return rows_; }
    // Null until the first failure with an empty list.
    const std::shared_ptr<ZUVHolderView>& holderViewNetFailed() const { return holderViewNetFailed_; }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void refreshHeader();
    void refreshFooter();
    void getViedoListDatasFromIsFirstPage(bool firstPage);

    void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) override;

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
    std::shared_ptr<ZUVVideoListTagController> sharedSelf();
    void configView();
    void configNavBar();
    void addNotification();
    void eventViewWillAppear();
    void endLoading(bool firstPage);
    void getVideoList(const std::shared_ptr<ZUVResult>& result, bool firstPage, ZUVPageRequests::Ticket ticket);
    void installPage(Value::List entries, bool firstPage, bool replyHadVideos, ZUVPageRequests::Ticket ticket);
    void configShowSuccess(bool success, bool firstPage);
    void notificationShareVideoSuccess();

    std::shared_ptr<ZUVVideoLabel> labelItem_;
    std::shared_ptr<ZUVVideoListTagControllerModel> modelController_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVVideoListRows> rows_;
    std::shared_ptr<ZUVHolderView> holderViewNetFailed_;
    ZUVPageRequests pageRequests_;
};
