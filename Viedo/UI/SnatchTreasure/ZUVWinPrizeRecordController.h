#pragma once
// "中奖纪录", the third tab of a person's snatch page: the issues the person
// won, in the server's order, from "GetUserWinList" 20 at a time ("page" 1
// first, then the number of rows held). A row opens the issue's detail
// page. "暂无中奖记录" shows while no row is held.
#include <cstdint>
#include <memory>
#include <string>

#include "UI/SnatchTreasure/QnPagedRecordsController.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVWinPrizeRecordController : public QnPagedRecordsController {
public:
    static constexpr const char* kApiKey = "GetUserWinList";
    static constexpr const char* kEmptyText = "暂无中奖记录";

    static std::shared_ptr<ZUVWinPrizeRecordController> create() {
        return createObject<ZUVWinPrizeRecordController>();
    }

    // The issue of a row; null outside the rows held.
    std::shared_ptr<ZUVTreasureModel> issueAt(int64_t row) const;

    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    std::string apiKey() const override { return kApiKey; }
    std::string emptyText() const override { return kEmptyText; }
    Value::List recordsOf(const Value& data) const override;
};
