/*
 * Enters the four account screens under one storyboard name and joins them by show segues, from
 * login to registration or recovery, and from the first recovery step to the second.
 */
#include "UI/Account/ZUVLoginRegisterStoryboard.h"

#include "UI/Account/ZUVLoginController.h"
#include "UI/Account/ZUVRegisterViewController.h"
#include "UI/FindPassword/ZUVFirstFindPasswordController.h"
#include "UI/FindPassword/ZUVSecondFindPasswordController.h"
#include "UIStoryboard.h"

namespace ZUVLoginRegisterStoryboard {

void registerStoryboard() {
    // ZUVLoginController spells the same storyboard name and scene identifier in its own
    // constants, so a change here has to be made there too.
    UIStoryboard::registerScene<ZUVLoginController>(kName, kLoginScene, true);
    UIStoryboard::registerScene<ZUVRegisterViewController>(kName, kRegisterScene);
    UIStoryboard::registerScene<ZUVFirstFindPasswordController>(kName, kFirstFindPasswordScene);
    UIStoryboard::registerScene<ZUVSecondFindPasswordController>(kName, kSecondFindPasswordScene);
    UIStoryboard::registerSegue(kName, kLoginScene, kGotoRegisterSegue, kRegisterScene, UIStoryboardSegueKindShow);
    UIStoryboard::registerSegue(kName, kLoginScene, kGotoFindPasswordSegue, kFirstFindPasswordScene,
                                UIStoryboardSegueKindShow);
    UIStoryboard::registerSegue(kName, kFirstFindPasswordScene, kGotoSecondFindPasswordSegue,
                                kSecondFindPasswordScene, UIStoryboardSegueKindShow);
}

}  // namespace ZUVLoginRegisterStoryboard
