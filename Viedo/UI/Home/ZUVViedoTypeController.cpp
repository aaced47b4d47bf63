#include "UI/Home/ZUVViedoTypeController.h"

#include "Common/Helpers/UILabel+PageTitle.h"
#include "Log.h"

void ZUVViedoTypeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    titleLabel_ = UILabel_PageTitle::addCentredTitle(view(), itemSort ? itemSort->name : "");
}

void ZUVViedoTypeController::loadInfoIsFirstTime() {
    Log::debug("category page {} shown", itemSort ? itemSort->vtid : 0);
}

void ZUVViedoTypeController::changeToolBarAgainSelect() {
    Log::debug("category page {} tapped again", itemSort ? itemSort->vtid : 0);
}
