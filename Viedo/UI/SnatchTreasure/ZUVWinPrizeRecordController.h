#pragma once
// "中奖纪录", the third tab of a person's snatch page: the issues the person
// won, in the server's order, from "GetUserWinList" 20 at a time ("page" 1
// first, then the number of rows held). A row opens the issue's detail
// page. "暂无中奖记录" shows while no row is held.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Base/ZUVLoadNothingView.h"
#include "UI/SnatchTreasure/QnSubViewController.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVWinPrizeRecordController : public QnSubViewController {
public:
    static constexpr const char* kApiKey = "GetUserWinList";
    static constexpr const char* kEmptyText = "暂无中奖记录";
    static constexpr const char* kFailedMessage = "获取数据失败";
    static constexpr int64_t kPageSize = 20;

    static std::shared_ptr<ZUVWinPrizeRecordController> create() {
        return createObject<ZUVWinPrizeRecordController>();
    }

    void viewDidLoad() override;
    void refreshHeader() override;
    void refreshFooter() override;
    void requestUserWinPrizeDataIsFirst(bool first);
    void handleRequestResult(const std::vector<std::shared_ptr<ZUVTreasureModel>>& records, bool isFirst);
    void reloadDatas();

    // The person whose wins are listed; set before the view loads.
    int64_t uid = 0;
    // Made on first use; the table's background.
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView();
    // The issue of a row; null outside the rows held.
    std::shared_ptr<ZUVTreasureModel> issueAt(int64_t row) const;
    int64_t rowCount() const { return dataArray ? static_cast<int64_t>(dataArray->size()) : 0; }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;
};
