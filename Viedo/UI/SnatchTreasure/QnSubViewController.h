#pragma once
// The base of a nested-scroll page's child lists: one plain table with the
// pull-to-refresh header, the rows (`dataArray`) and the flags that decide
// whether the list may move.
//
// While its page is open (header not collapsed) the list cannot move up
// from where it last rested; once the page posts GoTopNotification it
// scrolls freely. Pulled below its top after its first refresh began, it
// posts LeaveTopNotification so the page may move again, and, while the
// page is not at its own top (`canRefresh` no), it stays at 0 so the pull
// goes to the page rather than to the refresh header.
//
// A subclass answers the table itself, begins its first load with
// beginHeaderRefresh after this viewDidLoad, calls refreshHeader() first in
// its own, and takes whatever identifies its data before its view loads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVLoadNothingView.h"
#include "Geometry.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/Player/UIPlayerViewController.h"
#include "Value.h"

class QnSubViewController : public UIPlayerViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "tableViewCell_here";

    static std::shared_ptr<QnSubViewController> create() { return createObject<QnSubViewController>(); }
    ~QnSubViewController() override;

    void viewDidLoad() override;
    // The page it joins is the only sender it listens to.
    void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override;

    virtual void configView();
    // Marks the first refresh as begun; subclasses call it first.
    virtual void refreshHeader();
    virtual void refreshFooter() {}
    // The page's outer offset: the pull may refresh only at the page's top.
    virtual void scrollDidScroll(double outerOffsetY);
    // GoTopNotification.
    void acceptMessage(const NSObjectPtr& notification);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The rows; none until a subclass sets them.
    std::optional<Value::List> dataArray;
    bool canScroll = false;
    bool canRefresh = true;
    bool isFirstLoad = true;
    CGPoint preOffset;

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    // The page the list belongs to (the sender of its notices); null before
    // it joins one.
    NSObjectPtr page() const { return page_.lock(); }
    // A records tab's empty state: `text` under the picture, hidden, placed
    // below the page's 64-point bar on a full screen.
    static std::shared_ptr<ZUVLoadNothingView> makeLoadNothingView(const std::string& text);

private:
    std::shared_ptr<UITableView> tableView_;
    std::weak_ptr<NSObject> page_;

    void observePage(const NSObjectPtr& page);
};
