#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"

#include "Log.h"

void ZUVMyCenterController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar();
}

void ZUVMyCenterController::needReloadMyCenterData() { Log::debug("mine tab asks for the user's details"); }
