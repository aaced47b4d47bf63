#pragma once
// The base of a table tab page of another user's centre: a table that plays
// its videos inline, locked at its top until the centre has docked its tab
// strip under the bar ("goTop"), and handing the drag back ("leaveTop") once
// it is back at its top (ZUVNestedScroll). The centre's tab view creates the
// page, gives it its notification scope and calls renderUIWithInfo once.
// The base answers no rows; subclasses supply them.
#include <cstdint>
#include <memory>

#include "Json.h"
#include "UI/Follow/ZUVNestedScroll.h"
#include "UI/Follow/ZUVTableItemBaseViewControllerDelegate.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVTableItemBaseViewController : public UIPlayerViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    // The pages sit below the 64-point bar and above 44 points of the screen.
    static constexpr double kPageHeightMargin = 64 + 44;

    static std::shared_ptr<ZUVTableItemBaseViewController> create() {
        return createObject<ZUVTableItemBaseViewController>();
    }
    ~ZUVTableItemBaseViewController() override;

    // Stores the tab's entry, places the page at "position" screen widths,
    // builds the table with its load-more footer and observes "goTop".
    virtual void renderUIWithInfo(const Json& info);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const Json& info() const { return info_; }
    Value::List& dataArray() { return dataArray_; }
    const Value::List& dataArray() const { return dataArray_; }
    bool canScroll() const { return lock_.canScroll(); }
    void setCanScroll(bool canScroll) { lock_.setCanScroll(canScroll); }

    std::weak_ptr<ZUVTableItemBaseViewControllerDelegate> delegate;
    // The object the page's centre posts and observes the scroll hand-off
    // with (its tab view); set before renderUIWithInfo.
    std::weak_ptr<NSObject> notificationScope;

    // The load-more hook; empty here.
    virtual void pullLoadMore() {}
    void goTop(const NSObjectPtr& notification);

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    // After the inline-play handling: the lock, then the delegate.
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    // Replaces the inline-play choice after a fling: the delegate (with the
    // ShowCheck flag), then the unlock at offset 0 or more.
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    Json info_;
    Value::List dataArray_;
    std::shared_ptr<UITableView> tableView_;
    ZUVNestedScroll::PageLock lock_;
};
