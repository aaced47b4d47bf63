#pragma once
// "商品详情": one issue of a prize. The detail header, the row to the past
// draws, the top three of the rich list ("土豪榜") and of the contribution
// list ("贡献榜"), and the join records; while the issue runs a
// bottom bar "立即打赏参与夺宝" opens the join page. The page draws its own
// bar, transparent at the top and fading in as the list scrolls.
//
// Everything comes from "GetDuobaoDetailInfo": on opening (pull-down
// refresh), on every successful join ("RewardSuccessJoinDuobaoNotification")
// and when the header's count-down reaches zero. One request at a time: a
// reload asked while one is out runs once after it. A reply about another
// issue than the page's is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Json.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailHeader.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVSnatchTreasureDetailController : public ZUVBaseViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "商品详情";
    static constexpr const char* kApiKey = "GetDuobaoDetailInfo";
    static constexpr const char* kPastTitle = "往期揭晓";
    static constexpr const char* kJoinRecordsTitle = "本期参与记录";
    static constexpr const char* kNoRecordText = "暂无打赏记录";
    static constexpr const char* kJoinButtonTitle = "立即打赏参与夺宝";
    static constexpr const char* kBackImage = "db_back";
    static constexpr double kBottomBarHeight = 50;
    static constexpr double kJoinButtonHeight = 40;
    static constexpr uint32_t kBackgroundColour = 0xF5F5F5;
    static constexpr uint32_t kLineColour = 0xE8E8E8;
    static constexpr uint32_t kJoinColour = 0xE6453C;
    // The offsets over which the bar's mask and its title fade in.
    static constexpr double kMaskFadeDistance = 136;
    static constexpr double kTitleFadeStart = 90;

    enum Section : int64_t { SectionPast = 0, SectionRich = 1, SectionOffer = 2, SectionJoin = 3, SectionCount = 4 };

    static std::shared_ptr<ZUVSnatchTreasureDetailController> create() {
        return createObject<ZUVSnatchTreasureDetailController>();
    }
    ~ZUVSnatchTreasureDetailController() override;

    bool customNavigationBar() const override { return true; }
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleDefault; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<ZUVTreasureModel>& treasureModel() const { return treasureModel_; }
    void setTreasureModel(const std::shared_ptr<ZUVTreasureModel>& model) { treasureModel_ = model; }

    void refreshHeader();
    void requestDuobaoDetailInfo();
    void handleDuobaoDetaiInfo(const Json& data);
    void updateTableHeaderViewUI();
    void addBottomViews();
    void headerViewAction(int64_t action);
    void rewardJoinSnatchTreasure();
    void eventClickRewardBtnReport();
    void gotoUserSnatchTreasureCenter(const std::shared_ptr<ZUVPrizeWinner>& person);
    void changeNavigationBarAlpha(double offsetY);
    void back();

    // The mask's and the title's alpha at a vertical offset.
    static double maskAlphaForOffset(double offsetY);
    static double titleAlphaForOffset(double offsetY);
    // The people of a rank or join list in order; none unless it is a list.
    static std::vector<std::shared_ptr<ZUVPrizeWinner>> winnersOfList(const Json& list);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUVSnatchTreasureDetailHeader>& tableHeaderView() const { return tableHeaderView_; }
    const UIViewPtr& bottomButtonView() const { return bottomButtonView_; }
    const std::shared_ptr<UIButton>& joinButton() const { return joinButton_; }
    const std::shared_ptr<TableFootView>& norecordView() const { return norecordView_; }
    bool requestInFlight() const { return inFlight_; }

    std::vector<std::shared_ptr<ZUVPrizeWinner>> richTopLists;
    std::vector<std::shared_ptr<ZUVPrizeWinner>> offerTopLists;
    std::vector<std::shared_ptr<ZUVPrizeWinner>> joinRecordLists;

    // --- Table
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
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVSnatchTreasureDetailController> sharedSelf();
    void setupSubviews();
    void configNavibarView();
    const std::shared_ptr<TableFootView>& makeNorecordView();
    void requestFinished();

    std::shared_ptr<ZUVTreasureModel> treasureModel_;
    std::shared_ptr<ZUVSnatchTreasureDetailHeader> tableHeaderView_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<TableFootView> norecordView_;
    UIViewPtr bottomButtonView_;
    std::shared_ptr<UIButton> joinButton_;
    bool inFlight_ = false;
    bool reloadPending_ = false;
};
