#include "UI/Home/ZUVRecommendController.h"

#include "DataCenter/Network/ZUVDataManager.h"

void ZUVRecommendController::hasGotoPushController() {
    gotoPushController_ = true;
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
}
