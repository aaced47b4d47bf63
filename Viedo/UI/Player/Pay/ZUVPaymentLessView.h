#pragma once
// The balance-low pop-up of paid viewing ("余额不足,请充值", "马上充值" /
// "下次再说"). Only its entry is here yet: show() puts it up as the one
// pop-up on screen, keeping the block that "马上充值" runs after the
// pop-up closes; the drawn pop-up comes with the paid-viewing views.
#include <functional>
#include <memory>

#include "NSObject.h"

class ZUVPaymentLessView : public NSObject {
public:
    using RechargeBlock = std::function<void()>;

    static std::shared_ptr<ZUVPaymentLessView> create() { return createObject<ZUVPaymentLessView>(); }

    void show(RechargeBlock recharge);
    // The pop-up on screen, if any.
    static std::shared_ptr<ZUVPaymentLessView> shown();

    // "马上充值": closes, then runs the block. "下次再说": closes.
    void clickRecharge();
    void close();

private:
    RechargeBlock recharge_;
};
