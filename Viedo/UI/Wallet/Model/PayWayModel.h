#pragma once
// One pay way a recharge page offers. Only the App Store (pay type 3) can
// buy, so it is the only pay way there is.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"

class PayWayModel : public NSObject {
public:
    static constexpr int64_t kAppStorePayType = 3;

    static std::shared_ptr<PayWayModel> create() { return createObject<PayWayModel>(); }
    // A new pay way of pay type 3 ("apple_pay", "Apple充值"); null for any
    // other pay type.
    static std::shared_ptr<PayWayModel> modelPayWayType(int64_t payType);

    std::string paywayIcon;
    std::string payWayTitle;
    int64_t paytype = 0;
    bool isSelectPayWay = false;
};
