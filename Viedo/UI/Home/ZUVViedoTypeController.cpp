#include "UI/Home/ZUVViedoTypeController.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/UIColor+Extend.h"
#include "ConstraintMaker.h"
#include "Log.h"
#include "UILabel.h"

void ZUVViedoTypeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(MakeSystemFont(17));
    titleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setText(itemSort ? itemSort->name : "");
    view()->addSubview(titleLabel_);
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) { make.center.equalTo(view()); });
}

void ZUVViedoTypeController::loadInfoIsFirstTime() {
    Log::debug("category page {} shown", itemSort ? itemSort->vtid : 0);
}

void ZUVViedoTypeController::changeToolBarAgainSelect() {
    Log::debug("category page {} tapped again", itemSort ? itemSort->vtid : 0);
}
