#pragma once
// The recharge page opened from paid viewing. Only what openers hand it is
// here yet: the analytics route (ZUVBaseViewController::route), the coins
// still missing and the money missing in yuan. The page itself comes with
// the wallet's screens and shows nothing so far.
#include <cstdint>
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVRechargeController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVRechargeController> create() { return createObject<ZUVRechargeController>(); }

    // Shown as the least the user must buy.
    int64_t numberChargeLess = 0;
    // The money missing, in yuan.
    double numberMoneyLess = 0;
};
