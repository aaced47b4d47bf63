#include "UI/Live/ZUVLiveFollowController.h"

#include "UI/Live/Model/ZUVLiveFollowsInfo.h"

void ZUVLiveFollowController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}
