#pragma once
// A person's snatch page: the dark header with avatar and nickname, and
// three tabs, "夺宝记录" (the issues the person joined), "打赏记录" (the
// person's rewards) and "中奖纪录" (the prizes the person won). The header
// collapses at 96, leaving the tabs under the page's own bar, which fades
// to 0x272729 and shows the nickname as it does.
//
// Openers create the page, give it the person with setSnatchUserInfo (only
// uid, nick and head are read) and push it. The three tabs load their
// first pages as the view loads, each for the person's uid; the page
// itself sends nothing. The outer offset goes to the child of the selected
// tab, which follows the tab bar; the other children may not refresh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/TitleView/ZUVTitleView.h"
#include "UI/SnatchTreasure/QnHomeMainBaseController.h"
#include "UI/SnatchTreasure/QnSubViewController.h"
#include "UI/SnatchTreasure/ZUVDuobaoHomeHeader.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

class ZUVSnatchTreaureUserController : public QnHomeMainBaseController {
public:
    static constexpr int64_t kMaxScrollOffsetY = 96;
    static constexpr double kHeaderContainerHeight = 204;
    static constexpr double kHeaderHeight = 160;
    static constexpr uint32_t kBarColour = 0x272729;
    static constexpr uint32_t kTabTitleColour = 0x333333;
    // Above this outer offset the nickname shows in the bar.
    static constexpr double kTitleFadeStart = 90;
    static constexpr const char* kBackImage = "back_userHome";
    static constexpr const char* kTabTitles[] = {"夺宝记录", "打赏记录", "中奖纪录"};

    static std::shared_ptr<ZUVSnatchTreaureUserController> create() {
        return createObject<ZUVSnatchTreaureUserController>();
    }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    const std::shared_ptr<ZUVPrizeWinner>& snatchUserInfo() const { return snatchUserInfo_; }
    // Set before the view loads: the bar, the header and the tabs read it then.
    void setSnatchUserInfo(std::shared_ptr<ZUVPrizeWinner> person) { snatchUserInfo_ = std::move(person); }
    // The tab shown first; set before the view loads.
    int64_t selectIndex = 0;

    void goBack();
    void scrollToPageIndex(int64_t index);

    void addChildControllerSubviews() override;
    void scrollverticalWithOffsetY(double offsetY) override;
    void scrollHorizenWithOffsetX(double offsetX) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;

    // The bar's mask and title alpha at an outer offset.
    double maskAlphaForOffset(double offsetY) const;
    double titleAlphaForOffset(double offsetY) const;

    const std::shared_ptr<ZUVDuobaoHomeHeader>& tableHeaderView() const { return tableHeaderView_; }
    std::shared_ptr<ZUVNavigationBar> customNavBar() { return bar(); }
    // Made on first use.
    const std::shared_ptr<ZUVTitleView>& segTitleView();
    const std::vector<std::shared_ptr<QnSubViewController>>& conrollersArray() const { return conrollersArray_; }
    // None until the outer table is first dragged.
    const std::shared_ptr<QnSubViewController>& currentController() const { return currentController_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPrizeWinner> snatchUserInfo_;
    std::shared_ptr<ZUVDuobaoHomeHeader> tableHeaderView_;
    std::shared_ptr<ZUVTitleView> segTitleView_;
    std::vector<std::shared_ptr<QnSubViewController>> conrollersArray_;
    std::shared_ptr<QnSubViewController> currentController_;

    void setupHeader();
    void setupNavigationBar();
    // The child of the tab now selected takes the outer offset.
    void followSelectedTab();
    double pageWidth() const;
};
