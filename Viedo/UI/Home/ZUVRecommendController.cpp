#include "UI/Home/ZUVRecommendController.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/NotificationWrappers.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Recommend/ZUVRecommendCellsController.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UINavigationController.h"

namespace {

// A red button sending `action` to `target`; the page's only content yet.
std::shared_ptr<UIButton> standInButton(const NSObjectPtr& target, const char* title, const char* action, double top) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, top, 175, 44));
    button->setBackgroundColor(UIColor::colorWithRGBValue(0xE6453C));
    button->setTitle(std::string(title), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(16));
    button->addTarget(target, action, UIControlEventTouchUpInside);
    return button;
}

}  // namespace

void ZUVRecommendController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Placed where the home tab had them: the page starts 64 points down.
    view()->addSubview(
        standInButton(shared_from_this(), ZUVRecommendCellsController::kTitle, "openRecommendCells", 196));
    model_ = ZUVRecommendControllerModel::create();
    refreshHeader();
}

void ZUVRecommendController::refreshHeader() {
    PostNotification(kNetEnviromentChangedNotification);
    if (!model_) return;
    std::weak_ptr<ZUVRecommendController> weak = std::static_pointer_cast<ZUVRecommendController>(shared_from_this());
    ZUVRecommendControllerModel::LoadHandlers handlers;
    handlers.homePageAnswered = [weak](bool, const std::shared_ptr<ZUVResult>&,
                                       const std::shared_ptr<ZUVHomePageModel>& page) {
        auto self = weak.lock();
        if (!self || !page) return;
        if (auto owner = self->delegate.lock()) owner->recommendControllerRequestVideoSorts(page->videoTypesAll);
    };
    model_->loadHomePage(std::move(handlers));
}

void ZUVRecommendController::loadInfoIsFirstTime() { refreshScrollPageVideoUrls(); }

void ZUVRecommendController::loginSuccess() {
    if (!model_) return;
    const bool empty = model_->arrayRollDatas.empty() && model_->arrayThemeDatas.empty() &&
                       model_->arraySortDatas.empty() && model_->arraySortMore.empty();
    if (empty) refreshHeader();
}

void ZUVRecommendController::openRecommendCells() {
    if (auto navigation = navigationController()) navigation->pushViewController(ZUVRecommendCellsController::create(), true);
}

bool ZUVRecommendController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVRecommendController> actions{
        {"openRecommendCells", &ZUVRecommendController::openRecommendCells}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVRecommendController::changeToolBarAgainSelect() { refreshHeader(); }

void ZUVRecommendController::hasGotoPushController() {
    gotoPushController_ = true;
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
}

void ZUVRecommendController::changeStatusForPageScroll() {
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
}
