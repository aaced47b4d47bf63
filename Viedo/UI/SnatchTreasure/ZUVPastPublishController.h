#pragma once
// "往期揭晓": the drawn issues of one prize's goods with their winners, 20 a
// page ("GetDuobaoHistoryList"). Pull down for the first page, the footer
// for the next ("page" is the number of rows held); only an empty next page
// ends the list. A failed request shows "获取数据失败" and keeps the rows;
// an empty list shows "暂无数据". A row opens its winner's snatch page.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVPastPublishController : public ZUVBaseViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "往期揭晓";
    static constexpr const char* kApiKey = "GetDuobaoHistoryList";
    static constexpr const char* kFailedMessage = "获取数据失败";
    static constexpr const char* kNoDataText = "暂无数据";
    static constexpr int64_t kPageSize = 20;

    static std::shared_ptr<ZUVPastPublishController> create() { return createObject<ZUVPastPublishController>(); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<ZUVTreasureModel>& treasureInfo() const { return treasureInfo_; }
    void setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& info) { treasureInfo_ = info; }

    void setupSubviews();
    void refreshHeader();
    void refreshFooter();
    void requestPastPublishFirstPage(bool first);
    void handleRequestResult(const std::vector<std::shared_ptr<ZUVTreasureModel>>& records, bool isFirst);
    void configNoDataUI();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView();
    std::vector<std::shared_ptr<ZUVTreasureModel>> pastPublishData;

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
    // Adds the page's issues that are not shown yet.
    void appendNewIssues(const std::vector<std::shared_ptr<ZUVTreasureModel>>& records);

    std::shared_ptr<ZUVTreasureModel> treasureInfo_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;
};
