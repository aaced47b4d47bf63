#pragma once
// What both recharge pages carry across a purchase: the VIP level before
// it (so a level-up can be shown after) and the analytics position of the
// recharge button, and the one event that records how a purchase ended.
// One per process, never released. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "NSObject.h"

class ZUVPayService : public NSObject {
public:
    static constexpr const char* kRechargeEvent = "e3027";

    static std::shared_ptr<ZUVPayService> defaultPayService();
    static std::shared_ptr<ZUVPayService> create() { return createObject<ZUVPayService>(); }

    // Records "e3027" with the result ("1" success, "0" failure), the
    // money ("s0013", "%.2f", on success only) and the pay type ("s0015"),
    // at `position` reached by `route`.
    void rechargeResult(const std::string& result, double money, int64_t type, const std::string& route);

    std::string position;  // "A35:102" or "A34:102"
    ZUVVipLevelInfo vipLevelOrginal;
};
