#include "UI/Live/ZUVOneLiveController.h"

#include "Common/Helpers/UILabel+PageTitle.h"
#include "Log.h"

void ZUVOneLiveController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    titleLabel_ = UILabel_PageTitle::addCentredTitle(view(), kTitle);
}

void ZUVOneLiveController::loadInfoIsFirstTime() { Log::debug("live page shown"); }

void ZUVOneLiveController::changeToolBarAgainSelect() { Log::debug("live page tapped again"); }
