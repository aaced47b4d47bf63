#pragma once
// "打赏记录", the second tab of a person's snatch page: the person's tips
// from "GetUserRewardHistory", newest as the server orders them, 20 at a
// time. A tip to a video shows the video and opens its play screen; a tip
// to a person shows that person and opens their centre (nothing for the
// signed-in user's own). "暂无打赏记录" shows while no record is held.
#include <cstdint>
#include <memory>
#include <string>

#include "UI/Reward/Model/ZUVRewardRecordModel.h"
#include "UI/SnatchTreasure/QnPagedRecordsController.h"

class ZUVRewardRecordController : public QnPagedRecordsController {
public:
    static constexpr const char* kApiKey = "GetUserRewardHistory";
    static constexpr const char* kEmptyText = "暂无打赏记录";

    static std::shared_ptr<ZUVRewardRecordController> create() { return createObject<ZUVRewardRecordController>(); }

    void setUid(int64_t person) { uid = person; }
    // The record of a row; null outside the records held.
    std::shared_ptr<ZUVRewardRecordModel> recordModelAt(int64_t row) const;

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
