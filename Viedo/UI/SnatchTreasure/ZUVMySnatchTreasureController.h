#pragma once
// "我的", the signed-in user's own lottery page: the delivery-address row,
// the issues the user holds copies of that are still running ("进行中") and
// those drawn in the last month ("一个月历史"), from "GetUserDuobaoList".
// The address row opens the address form; a running row's "打赏" joins the
// issue again; a row opens the issue's detail page; the number grid opens
// and closes in place and leads to all numbers. Signed out, the page shows
// "您还未登录哦" until a sign-in.
//
// It is the second page of the lottery's pop-up, or pushed on its own by
// the router (`isPush`, set before it loads): then it titles itself
// "我的夺宝" and announces a new win. Pages it opens go on the app's root
// navigation controller. The list loads on opening, when pulled and after
// every successful join, one request at a time; a failed reply keeps the
// rows with the toast "获取宝物列表失败".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressControllerDelegate.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/SnatchTreasure/ZUVSnatchReloadGate.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVMySnatchTreasureController : public ZUVBaseViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public ZUVAddAddressControllerDelegate {
public:
    static constexpr const char* kApiKey = "GetUserDuobaoList";
    static constexpr const char* kTitle = "我的夺宝";
    static constexpr const char* kRunningTitle = "进行中";
    static constexpr const char* kHistoryTitle = "一个月历史";
    static constexpr const char* kNothingText = "暂无参与";
    static constexpr const char* kFailedMessage = "获取宝物列表失败";
    static constexpr const char* kPageCode = "A46";

    enum Section : int64_t { SectionAddress = 0, SectionRunning = 1, SectionHistory = 2, SectionCount = 3 };
    using IssueList = std::vector<std::shared_ptr<ZUVTreasureModel>>;

    static std::shared_ptr<ZUVMySnatchTreasureController> create() {
        return createObject<ZUVMySnatchTreasureController>();
    }
    ~ZUVMySnatchTreasureController() override;

    // Pushed on its own (not a page of the lottery's main screen): the page
    // then titles itself and checks for a new win. Read when the view loads.
    bool isPush = false;

    void viewDidLoad() override;

    void refreshHeader();
    void requestData();
    // [running, history]: replaces the lists unless it is empty.
    void handleReuslt(const std::vector<IssueList>& lists);
    void addressVcChangeAddressSuccess() override;
    void promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize);
    void cellAction(int64_t action, NSIndexPath indexPath);
    void goSelectRewardObjectWithInfo(const std::shared_ptr<ZUVTreasureModel>& issue);
    void eventClickRewardBtnIndexPath(NSIndexPath indexPath);
    void loginSuccess(const NSObjectPtr& notification);

    // Absent before the first usable reply.
    const std::optional<std::vector<IssueList>>& dataArray() const { return dataArray_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // Made on first use.
    const std::shared_ptr<ZUVHolderView>& unLoginView();
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView();
    bool requestInFlight() const { return gate_.inFlight(); }

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForHeaderInSection() const override { return true; }
    double heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForFooterInSection() const override { return true; }
    UIViewPtr viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVMySnatchTreasureController> sharedSelf();
    void configTableView();
    // The issues of a section; none for the address row or before a reply.
    const IssueList& issuesIn(int64_t section) const;
    std::shared_ptr<ZUVTreasureModel> issueAt(NSIndexPath indexPath) const;
    void updateFooter();
    void openAddressForm(bool edit);

    std::optional<std::vector<IssueList>> dataArray_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUVHolderView> unLoginView_;
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;
    ZUVSnatchReloadGate gate_;
    bool observesLogin_ = false;
};
