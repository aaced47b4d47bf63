#include "UI/Wallet/ZUVPayService.h"

#include <fmt/format.h>

#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "SingletonRegistry.h"

std::shared_ptr<ZUVPayService> ZUVPayService::defaultPayService() { return SingletonRegistry::shared<ZUVPayService>(); }

void ZUVPayService::rechargeResult(const std::string& result, double money, int64_t type, const std::string& route) {
    Json dimensions = Json::object();
    if (result == "1") dimensions["s0013"] = fmt::format("{:.2f}", money);
    dimensions["s0015"] = type;
    ZUVStatisticData::defaltStat()->trackEvent(kRechargeEvent, result, position, JoinStatRoute(route, position),
                                               dimensions);
}
