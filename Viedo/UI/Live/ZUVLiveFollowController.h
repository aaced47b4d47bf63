#pragma once
// "关注的主播": the live partner's anchors the signed-in user follows, 100 a
// page, anchors on air first. A row opens the anchor's room through the
// router; its buttons follow or unfollow. The opener sets `route` and
// `blockRequestList` (which hears the list after every first page holding
// anchors and every row move), then pushes the page.
//
// A reply's list is worked out on the global queue from a snapshot and
// installed on the main queue right before the table reloads, so the table
// never reads a list in mid-change; a reply for a list the page no longer
// shows (it changed since the request left) is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVLiveFollowsInfo;

class ZUVLiveFollowController : public ZUVBaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "关注的主播";
    static constexpr const char* kApiKey = "YzbFollowList";
    static constexpr const char* kNoAnchorText = "暂无关注的主播";
    static constexpr const char* kPageCode = "A37";
    static constexpr int64_t kRowCodeBase = 501;
    static constexpr int64_t kFollowButtonCode = 102;
    static constexpr int64_t kPageSize = 100;

    using Anchors = std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>;
    using ListBlock = std::function<void(const Anchors& anchors)>;

    static std::shared_ptr<ZUVLiveFollowController> create() { return createObject<ZUVLiveFollowController>(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override;

    ListBlock blockRequestList;
    const Anchors& arrayInfos() const { return arrayInfos_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    // Pull-down header and load-more footer targets.
    void refreshHeader();
    void refreshFooter();
    void getDataRequestFirstPage(bool firstPage);
    void getDataRequestEndResult(const std::shared_ptr<ZUVResult>& result, bool firstPage, bool success);
    // A row's room lookup answered with `room` of `status` (entered or refused).
    void getDataForLiveRoomInfo(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, const Json& room, int64_t status);
    // Either follow button of a row (its index path is the button's parameter).
    void buttonAddFollowClick(const NSObjectPtr& sender);
    void reportClickedFollowsRowInfo(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, NSIndexPath indexPath,
                                     bool isFollow);

    // "A37:<row + 501>".
    static std::string rowPosition(int64_t row);

    const std::shared_ptr<ZUVHolderView>& loadFailedView();
    const std::shared_ptr<ZUVHolderView>& loadNothingView();

    // --- Table
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVLiveFollowController> sharedSelf();
    // Installs a worked-out list (main thread), then ends the refresh and
    // reloads.
    void installList(Anchors list, bool firstPage, bool replied, bool pageAdded);
    void handBackList();
    CGRect holderFrame() const;

    Anchors arrayInfos_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVHolderView> loadFailedView_;
    std::shared_ptr<ZUVHolderView> loadNothingView_;
    // Moves on every change of the shown list, and for each first page
    // asked for: a reply worked out for another value is stale.
    uint64_t listGeneration_ = 0;
    // A row's room was entered: the list is read again when the page shows.
    bool roomEntered_ = false;
};
