#pragma once
// "全部", the first page of the lottery's pop-up: every running issue of
// every prize from "GetAllDuobaoList". A row opens the issue's detail page;
// its "去打赏" opens the join page for the issue's goods (the sign-in page
// when signed out). The pop-up has no navigation controller of its own, so
// both are pushed on the app's root one.
//
// The list loads when the page loads (pull-down refresh), when pulled, and
// after every successful join ("RewardSuccessJoinDuobaoNotification"), one
// request at a time. A failed reply keeps the rows with the toast
// "获取宝物列表失败"; an empty one keeps them silently.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/SnatchTreasure/ZUVAllSnatchTreasureCell.h"
#include "UI/SnatchTreasure/ZUVSnatchReloadGate.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVAllSnatchTresaureController : public ZUVBaseViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    static constexpr const char* kApiKey = "GetAllDuobaoList";
    static constexpr const char* kFailedMessage = "获取宝物列表失败";
    static constexpr const char* kPageCode = "A45";

    static std::shared_ptr<ZUVAllSnatchTresaureController> create() {
        return createObject<ZUVAllSnatchTresaureController>();
    }
    ~ZUVAllSnatchTresaureController() override;

    void viewDidLoad() override;

    void refreshHeader();
    void requestData();
    // A non-empty list replaces the rows; an empty one changes nothing.
    void handleReuslt(const std::vector<std::shared_ptr<ZUVTreasureModel>>& list);
    void goSelectRewardObjectWithInfo(const std::shared_ptr<ZUVTreasureModel>& issue);
    void eventClickRewardBtnCell(const std::shared_ptr<ZUVAllSnatchTreasureCell>& cell);

    const std::vector<std::shared_ptr<ZUVTreasureModel>>& allTreasureArray() const { return allTreasureArray_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    bool requestInFlight() const { return gate_.inFlight(); }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVAllSnatchTresaureController> sharedSelf();
    void configSubViews();

    std::vector<std::shared_ptr<ZUVTreasureModel>> allTreasureArray_;
    std::shared_ptr<UITableView> tableView_;
    ZUVSnatchReloadGate gate_;
};
