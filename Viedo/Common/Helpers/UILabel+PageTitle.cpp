/*
 * Creates a one-line title label in fixed styling and pins its centre to that of the given view,
 * which must not be null.
 */
#include "Common/Helpers/UILabel+PageTitle.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace UILabel_PageTitle {

std::shared_ptr<UILabel> addCentredTitle(const std::shared_ptr<UIView>& view, const std::string& title) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(17));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setText(title);
    // The label has to be in the view before the constraint is made, because a constraint between
    // two views needs them in one hierarchy.
    view->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) { make.center.equalTo(view); });
    return label;
}

}  // namespace UILabel_PageTitle
