/*
 * Builds a clear view that holds a single centred white label with the fixed title. The label is
 * constrained to all four edges, so the title stays centred at whatever size the owner gives the
 * view.
 */
#include "UI/Home/Sort/ZUVSortTopView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "UIColor.h"

std::shared_ptr<ZUVSortTopView> ZUVSortTopView::create(CGRect frame) {
    return createObject<ZUVSortTopView>([&](ZUVSortTopView& view) { return view.initWithFrame(frame); });
}

bool ZUVSortTopView::initWithFrame(CGRect frame) {
    // When the base set-up fails, nothing is built and labelLeft_ stays null.
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    labelLeft_ = UILabel::create();
    labelLeft_->setText(kTitle);
    labelLeft_->setTextColor(UIColor::whiteColor());
    labelLeft_->setFont(MakeSystemFont(15));
    labelLeft_->setTextAlignment(NSTextAlignmentCenter);
    labelLeft_->setBackgroundColor(UIColor::clearColor());
    addSubview(labelLeft_);
    auto self = sharedView();
    labelLeft_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    return true;
}
