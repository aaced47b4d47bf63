#pragma once
// The charge records page "充值记录": the user's coin purchases as the
// server lists them ("GetRechageHistroy"), 20 a page: the header loads the
// first page, the footer the next ones. An empty list shows "暂无记录", or
// the network-failed placeholder (whose button loads again) after a
// transport failure.
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/Wallet/Model/ChargeRecordModel.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class ZUVChargeRecordController : public ZUVBaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "充值记录";
    static constexpr const char* kApiKey = "GetRechageHistroy";
    static constexpr const char* kNoRecordText = "暂无记录";
    static constexpr int64_t kPageSize = 20;

    static std::shared_ptr<ZUVChargeRecordController> create() { return createObject<ZUVChargeRecordController>(); }

    void viewDidLoad() override;

    void refreshHeader();
    void refreshFooter();
    void getUserRechargeRecordFromIsFirstPage(bool firstPage);
    void handleRequestResult(const std::shared_ptr<ZUVResult>& result, bool isfirstPage);
    // The placeholder of an empty list: "暂无记录" after a completed
    // exchange, the network-failed one after a failed one.
    void configFootViewBySuccess(bool success);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    std::vector<std::shared_ptr<ChargeRecordModel>> dataArray;
    // Made on first use.
    const std::shared_ptr<ZUVHolderView>& holderViewNoRecord();
    const std::shared_ptr<ZUVHolderView>& holderViewNetFailed();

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
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVHolderView> holderViewNoRecord_;
    std::shared_ptr<ZUVHolderView> holderViewNetFailed_;
    CGRect holderFrame() const;
};
