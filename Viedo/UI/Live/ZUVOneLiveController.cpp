#include "UI/Live/ZUVOneLiveController.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/UIColor+Extend.h"
#include "ConstraintMaker.h"
#include "Log.h"
#include "UILabel.h"

void ZUVOneLiveController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(MakeSystemFont(17));
    titleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setText(kTitle);
    view()->addSubview(titleLabel_);
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) { make.center.equalTo(view()); });
}

void ZUVOneLiveController::loadInfoIsFirstTime() { Log::debug("live page shown"); }

void ZUVOneLiveController::changeToolBarAgainSelect() { Log::debug("live page tapped again"); }
