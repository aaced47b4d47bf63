#include "UI/Home/ZUVHomePageController.h"

#include "Log.h"
#include "UIColor.h"
#include "UINavigationController.h"
#include "Common/Helpers/MakeSystemFont.h"
#include "UI/Player/ZUVPlayerStandInController.h"

void ZUVHomePageController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar();

    // Until the feeds come, one button opens the player screen.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 200, 175, 44));
    button->setBackgroundColor(UIColor::colorWithRGBValue(0xE6453C));
    button->setTitle(std::string(ZUVPlayerStandInController::kTitle), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(16));
    button->addTarget(shared_from_this(), "openPlayerStandIn", UIControlEventTouchUpInside);
    view()->addSubview(button);
}

void ZUVHomePageController::openPlayerStandIn() {
    if (auto navigation = navigationController()) navigation->pushViewController(ZUVPlayerStandInController::create(), true);
}

bool ZUVHomePageController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVHomePageController> actions{
        {"openPlayerStandIn", &ZUVHomePageController::openPlayerStandIn}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVHomePageController::changeToolBarAgainSelect() { Log::debug("home tab tapped again"); }

std::shared_ptr<ZUVRecommendController> ZUVHomePageController::controllerRecommendCurrent() {
    if (!recommend_) recommend_ = ZUVRecommendController::create();
    return recommend_;
}
