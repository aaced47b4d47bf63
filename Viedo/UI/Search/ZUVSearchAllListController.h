#pragma once
// What the two full lists of a search (all users, all live anchors) share:
// the two-line title (the search text over "搜索到N个…"), the table of one
// section, and the paging of 20 records at a time by "from": the first page
// through the pull-down header, which is removed for good once a page
// brought rows and gives way to the load-more footer; an empty or failed
// first page shows the failed-load placeholder whose button loads it again.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UILabel.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "Value.h"

class ZUVHomeSearch;
class ZUVLoadFailedView;
class ZUVResult;

class ZUVSearchAllListController : public ZUVBaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
public:
    static constexpr int64_t kPageSize = 20;
    static constexpr double kRowHeight = 65;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // Set by the opener before the push.
    std::string keySearch;
    std::shared_ptr<ZUVHomeSearch> itemSearch;

    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UILabel> labelSearchKey;
    std::shared_ptr<UILabel> labelSearchCount;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView;

    void refreshHeader() { getDataFirstPage(true); }
    void refreshFooter() { getDataFirstPage(false); }
    void getDataFirstPage(bool firstPage);
    void getDataEndResult(const std::shared_ptr<ZUVResult>& result, bool success, bool firstPage);

    // The rows, in the order the server sent them.
    Value::List arrayRecords;

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }

protected:
    // The paging key ("GetSearchedUsers", …) and the count line's format
    // filled with the search's total.
    virtual std::string apiKey() const = 0;
    virtual std::string countLine() const = 0;
    // Registers the row class with the table.
    virtual void registerRows(UITableView& table) = 0;
    // The record of a row, if it has one.
    NSObjectPtr recordAt(NSIndexPath indexPath) const;

    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void configTopView();
    void configView();
    void configTableFoot(bool firstPage);
};
