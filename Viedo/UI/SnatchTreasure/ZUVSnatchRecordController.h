#pragma once
// "夺宝记录", the first tab of a person's snatch page: the issues the person
// has joined that still run (section 0, ZUVSnatchingCell) and those of the
// last month already drawn (section 1, ZUVOpenedSnatchCell), from
// "GetUserDuobaoList". Loaded once as the view loads and again on every
// pull; it does not page. A row opens the issue's detail page; its actions
// join the issue by tipping, open or close the number grid, or show all of
// the person's numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVLoadNothingView.h"
#include "UI/SnatchTreasure/QnSubViewController.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVSnatchRecordController : public QnSubViewController {
public:
    static constexpr const char* kApiKey = "GetUserDuobaoList";
    static constexpr const char* kEmptyText = "暂无夺宝记录";
    static constexpr const char* kFailedMessage = "获取宝物列表失败";
    static constexpr const char* kPagePosition = "A49";
    static constexpr int64_t kRewardPosition = 103;
    static constexpr int64_t kRowPositionBase = 501;
    enum Section : int64_t { SectionRunning = 0, SectionDrawn = 1 };

    static std::shared_ptr<ZUVSnatchRecordController> create() { return createObject<ZUVSnatchRecordController>(); }

    void viewDidLoad() override;
    void refreshHeader() override;
    void requestData();
    void reloadDatas();
    void cellAction(int64_t action, NSIndexPath indexPath);
    void eventClickRewardBtnIndexPath(NSIndexPath indexPath);

    // The person whose records are listed; set before the view loads.
    int64_t uid = 0;
    // Made on first use; the table's background.
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView();
    // The issue of a row; null outside the lists held.
    std::shared_ptr<ZUVTreasureModel> issueAt(NSIndexPath indexPath) const;

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;

    const Value::List* listAt(int64_t section) const;
};
