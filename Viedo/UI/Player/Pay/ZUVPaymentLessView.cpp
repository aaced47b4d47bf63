#include "UI/Player/Pay/ZUVPaymentLessView.h"

namespace {
// The screen holds a pop-up while it shows.
std::shared_ptr<ZUVPaymentLessView>& onScreen() {
    static std::shared_ptr<ZUVPaymentLessView> view;
    return view;
}
}  // namespace

void ZUVPaymentLessView::show(RechargeBlock recharge) {
    recharge_ = std::move(recharge);
    onScreen() = std::static_pointer_cast<ZUVPaymentLessView>(shared_from_this());
}

std::shared_ptr<ZUVPaymentLessView> ZUVPaymentLessView::shown() { return onScreen(); }

void ZUVPaymentLessView::clickRecharge() {
    RechargeBlock recharge = std::move(recharge_);
    close();
    if (recharge) recharge();
}

void ZUVPaymentLessView::close() {
    if (onScreen().get() == this) onScreen().reset();
}
