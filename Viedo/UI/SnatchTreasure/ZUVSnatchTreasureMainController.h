#pragma once
// The snatch pop-up's content: two pages side by side, "全部" (every running
// issue) and "我的" (the user's own), under a white bar with the two tabs.
// A tab tap scrolls to its page; a swipe moves the tabs' underline along.
// Each page reports "e3002" ("A45" or "A46") when it has come to rest.
// The opener sizes the view before handing it to the pop-up.
#include <cstdint>
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/TitleView/ZUVTitleView.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"
#include "UI/SnatchTreasure/ZUVAllSnatchTresaureController.h"
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"

class ZUVSnatchTreasureMainController : public ZUVBaseViewController, public UIScrollViewDelegate {
public:
    static constexpr const char* kAllTitle = "全部";
    static constexpr const char* kMineTitle = "我的";
    static constexpr double kBarHeight = 44;
    static constexpr double kTitleWidth = 170;
    // What the page leaves free of the screen's width.
    static constexpr double kWidthRoom = 30;

    static std::shared_ptr<ZUVSnatchTreasureMainController> create() {
        return createObject<ZUVSnatchTreasureMainController>();
    }

    // It draws its own bar with the two page tabs.
    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void scrollViewToPage(int64_t page);
    void eventShowPage(int64_t page);

    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) override;

    double selfWidth() const { return selfWidth_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    // Made on first use.
    const std::shared_ptr<ZUVTitleView>& titleView();
    const std::shared_ptr<ZUVNavigationBar>& customNavibar() const { return customNavibar_; }
    const std::shared_ptr<ZUVAllSnatchTresaureController>& allSnatchTreasureVc() const { return allSnatchTreasureVc_; }
    const std::shared_ptr<ZUVMySnatchTreasureController>& mySnatchTreasureVc() const { return mySnatchTreasureVc_; }

private:
    void setupSubViews();
    void configNavBar();
    void addPage(const std::shared_ptr<ZUVBaseViewController>& page);
    void layoutPages();

    double selfWidth_ = 0;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<ZUVTitleView> titleView_;
    std::shared_ptr<ZUVNavigationBar> customNavibar_;
    std::shared_ptr<ZUVAllSnatchTresaureController> allSnatchTreasureVc_;
    std::shared_ptr<ZUVMySnatchTreasureController> mySnatchTreasureVc_;
};
