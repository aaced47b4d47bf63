#include "UI/Player/Pay/ZUVPlayPayView.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "UIColor.h"

namespace {
constexpr double kButtonWidth = 100;
constexpr double kButtonHeight = 36;
constexpr double kButtonGap = 20;

std::shared_ptr<UIButton> stepButton(const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(14));
    button->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.5));
    return button;
}
}  // namespace

std::shared_ptr<ZUVPlayPayView> ZUVPlayPayView::create(CGRect frame) {
    return createObject<ZUVPlayPayView>([&](ZUVPlayPayView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayPayView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buttonGoPlay_ = stepButton("我要观看");
    buttonSurePlay_ = stepButton("确定");
    buttonSureError_ = stepButton("取消");
    for (const auto& button : {buttonGoPlay_, buttonSurePlay_, buttonSureError_}) addSubview(button);
    showConfirmView(false, false);
    return true;
}

void ZUVPlayPayView::layoutSubviews() {
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    double top = (size.height - kButtonHeight) / 2;
    double middle = size.width / 2;
    buttonGoPlay_->setFrame(CGRectMake(middle - kButtonWidth / 2, top, kButtonWidth, kButtonHeight));
    buttonSureError_->setFrame(CGRectMake(middle - kButtonGap / 2 - kButtonWidth, top, kButtonWidth, kButtonHeight));
    buttonSurePlay_->setFrame(CGRectMake(middle + kButtonGap / 2, top, kButtonWidth, kButtonHeight));
}

void ZUVPlayPayView::showConfirmView(bool confirm, bool) {
    confirmShown_ = confirm;
    buttonGoPlay_->setHidden(confirm);
    buttonSurePlay_->setHidden(!confirm);
    buttonSureError_->setHidden(!confirm);
}
