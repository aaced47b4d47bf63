#pragma once
// What both recharge pages carry across a purchase: the VIP level before
// it (so a level-up can be shown after) and the analytics position of the
// recharge button, and the events that record the button's tap and how a
// purchase ended. One per process, never released. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "NSObject.h"
#include "UI/Wallet/Model/ZUVRechargeListInfo.h"
#include "UI/Wallet/ZUVPayResponse.h"

class ZUVPayService : public NSObject {
public:
    static constexpr const char* kRechargeEvent = "e3027";

    static std::shared_ptr<ZUVPayService> defaultPayService();
    static std::shared_ptr<ZUVPayService> create() { return createObject<ZUVPayService>(); }

    // Records "e3027" with the result ("1" success, "0" failure), the
    // money ("s0013", "%.2f", on success only) and the pay type ("s0015"),
    // at `position` reached by `route`.
    void rechargeResult(const std::string& result, double money, int64_t type, const std::string& route);

    // A tap on the recharge button at `position` (the sender): the button
    // rests for `pause` seconds and "e3001" records the pay type ("s0015").
    static void rechargeButtonTapped(const NSObjectPtr& sender, double pause, const std::string& position,
                                     const std::string& route, int64_t payType);
    // Keeps the signed-in user's VIP level (level 0's for nobody) before a
    // purchase.
    void keepVipLevelBeforePurchase();
    // Shows the level-up when the user's level rose past the kept one.
    void showVipLevelUpWhenRaised() const;
    // Records how an App Store purchase at `position` ended.
    void appStoreResult(const std::string& buttonPosition, bool success, double money, const std::string& route);

    // The money and coins of a purchase: as the verification told them,
    // else the product's (nothing without either).
    struct PaidAmount {
        double money = 0;
        int64_t coins = 0;
    };
    static PaidAmount paidAmount(const std::shared_ptr<ZUVPayResponse>& response,
                                 const std::shared_ptr<ZUVRechargeListInfo>& product);

    std::string position;  // "A35:102" or "A34:102"
    ZUVVipLevelInfo vipLevelOrginal;
};
