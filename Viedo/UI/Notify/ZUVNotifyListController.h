#pragma once
// The family of the notification centre's three list pages (likes,
// comments, official notices): the signed-in user's notices of one kind
// from the notification store, ten at a time, newest first; a pull-down
// asks the server for the notices newer than the newest held on the device
// ("GetNewNotifys"), stores them and merges them into the list; a tap opens
// what the notice is about. The pages differ only in the few points the
// subclasses answer.
//
// Store reads, reply mapping, merging and sorting run on a global queue
// over copies of the shown list; the shown list is replaced on the main
// queue in one step, and only when it has not changed in the meantime (else
// the work is done again on the current list). Completions hold the page
// weakly, so a page that has gone is never touched.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Json.h"
#include "UI/Notify/ZUVNotifyListMerge.h"
#include "UI/Notify/ZUVNotifyModel.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVHolderView;
class ZUVNotifyCell;

class ZUVNotifyListController : public ZUVBaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "GetNewNotifys";
    static constexpr int64_t kPageCount = 10;
    static constexpr const char* kToastUserGone = "用户不存在";
    static constexpr const char* kRowEvent = "e3001";
    static constexpr int64_t kFirstRowNumber = 501;
    // The placeholders leave room for the bar and the tab bar.
    static constexpr double kHolderMargin = 64 + 49;

    ~ZUVNotifyListController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // --- What the notification centre uses.
    // The page became the current one: clears its kind's counter when it
    // has unread notices, then recounts the total.
    void eventViewWillAppear();
    bool isFirstLoad() const { return isFirstLoad_; }
    void setIsFirstLoad(bool loaded) { isFirstLoad_ = loaded; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    // --- The kind's differences.
    virtual int32_t notifyKind() const = 0;
    virtual const char* pageCode() const = 0;
    // The "GetNewNotifys" parameters besides the token.
    virtual Json requestParameters() const = 0;
    // The bound of the first store page (read on a global queue).
    virtual double firstPageBound() const = 0;
    // The like page shows the end of its list 0.5 s late.
    virtual double noMoreDataDelay() const { return 0; }
    // Whether a row tap opens something (and sends "e3001"), and the avatar.
    virtual bool rowOpensVideo(const ZUVNotifyModel& notice) const;
    virtual void selectRow(const std::shared_ptr<ZUVNotifyModel>& notice, int64_t row);
    virtual bool hasPersonAction() const { return true; }
    // Whether the play screen opened by a row gets the row's route.
    virtual bool routesPlayScreen() const { return false; }

    // The newest request time of a store time: the larger of it and the
    // first server time, both cut to whole seconds.
    static int64_t newestRequestTs(double storeTime);

    // --- The list.
    const ZUVNotifyListMerge::Notices& dataArray() const { return dataArray_; }
    bool isDbFinish() const { return isDbFinish_; }
    bool isNetFinish() const { return isNetFinish_; }
    int64_t from() const { return from_; }
    // Null until first shown.
    const std::shared_ptr<ZUVHolderView>& holderViewNoMsg() const { return holderViewNoMsg_; }
    const std::shared_ptr<ZUVHolderView>& holderViewNetFailed() const { return holderViewNetFailed_; }

    void refreshHeader();
    void refreshFooter();
    void loadDBDataIsFirstPage(bool firstPage);
    void getNotifyMsgIsFirstPage(bool firstPage);
    void reloadCell(const std::shared_ptr<ZUVNotifyCell>& cell);
    // A like or comment row: the "e3001" event and the play screen, or the
    // gone toast.
    void selectRowGotoViedeoDetailByNotifyInfo(const std::shared_ptr<ZUVNotifyModel>& notice, int64_t row);
    void gotoPersonCenterBy(const std::shared_ptr<ZUVNotifyModel>& notice);

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    // The row's analytics position ("A22:501" for the first row) and route.
    std::string rowPosition(int64_t row) const;
    std::string rowRoute(int64_t row) const;
    void trackRowEvent(int64_t row) const;
    std::shared_ptr<UINavigationController> navigation() const;

private:
    std::shared_ptr<ZUVNotifyListController> sharedSelf();
    void buildTable();
    // Merges `batch` into the shown list off the main thread and places the
    // outcome; `placed` runs on the main queue once the list holds it, with
    // whether the batch added rows.
    void placeBatch(ZUVNotifyListMerge::Notices batch, bool firstPage, std::function<void(bool added)> placed);
    void handelRequestResult(bool added, bool firstPage);
    void reloadDatasource();
    void configFootViewBySuccess(bool success);
    void saveNotices(const ZUVNotifyListMerge::Notices& notices) const;

    bool isFirstLoad_ = false;
    bool isDbFinish_ = false;
    bool isNetFinish_ = false;
    int64_t from_ = 0;
    // Bumped on every change of the shown list.
    uint64_t generation_ = 0;
    bool footerAttached_ = false;
    std::shared_ptr<UITableView> tableView_;
    ZUVNotifyListMerge::Notices dataArray_;
    std::shared_ptr<ZUVHolderView> holderViewNoMsg_;
    std::shared_ptr<ZUVHolderView> holderViewNetFailed_;
};
