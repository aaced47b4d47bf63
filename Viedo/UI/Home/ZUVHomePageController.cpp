#include "UI/Home/ZUVHomePageController.h"

#include "Log.h"

void ZUVHomePageController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar();
}

void ZUVHomePageController::changeToolBarAgainSelect() { Log::debug("home tab tapped again"); }

std::shared_ptr<ZUVRecommendController> ZUVHomePageController::controllerRecommendCurrent() {
    if (!recommend_) recommend_ = ZUVRecommendController::create();
    return recommend_;
}
