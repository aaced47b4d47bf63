#include "UI/Player/Pay/ZUVPlayPayView.h"

namespace {
std::shared_ptr<UIButton> stepButton(const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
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

void ZUVPlayPayView::showConfirmView(bool confirm, bool) {
    confirmShown_ = confirm;
    buttonGoPlay_->setHidden(confirm);
    buttonSurePlay_->setHidden(!confirm);
    buttonSureError_->setHidden(!confirm);
}
