#pragma once
// "打赏记录", the reward records tab of a person's snatch page. Only what
// the page hands it is here yet (the person's uid): the list itself comes
// with the reward records and shows nothing so far. It keeps the child
// list's contract all the same (its first refresh begins as the view loads
// and ends at once), so pulling it down hands the page back.
#include <cstdint>
#include <memory>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "UI/SnatchTreasure/QnSubViewController.h"

class ZUVRewardRecordController : public QnSubViewController {
public:
    static std::shared_ptr<ZUVRewardRecordController> create() { return createObject<ZUVRewardRecordController>(); }

    void viewDidLoad() override {
        QnSubViewController::viewDidLoad();
        UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView());
    }
    void refreshHeader() override {
        QnSubViewController::refreshHeader();
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView());
    }

    int64_t uid = 0;
};
