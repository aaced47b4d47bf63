#include "UI/Account/ZUVLoginController.h"

#include "UIStoryboard.h"

void ZUVLoginController::registerScenes() {
    UIStoryboard::registerScene<ZUVLoginController>(kStoryboard, kSceneIdentifier);
}
