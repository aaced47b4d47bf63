#include "UI/Follow/ZUVMainFollowController.h"

#include "Log.h"

void ZUVMainFollowController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar();
    buildUploadView();
}

void ZUVMainFollowController::eventForTapTabbarController() { Log::debug("follow tab selected"); }

void ZUVMainFollowController::changeToolBarAgainSelect() { Log::debug("follow tab tapped again"); }

void ZUVMainFollowController::changeIndexForUoloadVideo() { Log::debug("follow tab turns to the upload"); }
