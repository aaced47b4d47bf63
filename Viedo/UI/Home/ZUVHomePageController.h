#pragma once
// The home tab. The category bar and its pages come later: until then it
// is a plain screen titled as its tab with a button to the player screen,
// and the tab bar's hooks only log.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/ZUVRecommendController.h"

class ZUVHomePageController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "首页";

    static std::shared_ptr<ZUVHomePageController> create() { return createObject<ZUVHomePageController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
    // The recommend page, made on first use.
    std::shared_ptr<ZUVRecommendController> controllerRecommendCurrent();
    // Pushes the screen that plays the home page's picks.
    void openPlayerStandIn();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRecommendController> recommend_;
};
