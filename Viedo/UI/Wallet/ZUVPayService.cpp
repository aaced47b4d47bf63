/*
 * Reports recharge taps and outcomes to the statistics and notices a VIP level-up across a
 * purchase. keepVipLevelBeforePurchase has to run before the user's growth is updated and
 * showVipLevelUpWhenRaised after it, as the two compare through vipLevelOrginal. appStoreResult
 * sets position first because rechargeResult reads it.
 */
#include "UI/Wallet/ZUVPayService.h"

#include <fmt/format.h>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "SingletonRegistry.h"
#include "UI/Wallet/Model/PayWayModel.h"
#include "UI/Wallet/Views/ZUVVIPLevelUpView.h"
#include "UIButton.h"

std::shared_ptr<ZUVPayService> ZUVPayService::defaultPayService() { return SingletonRegistry::shared<ZUVPayService>(); }

void ZUVPayService::rechargeResult(const std::string& result, double money, int64_t type, const std::string& route) {
    Json dimensions = Json::object();
    // A success with money 6 sends "6.00"; a failure leaves the key out instead of sending zero.
    if (result == "1") dimensions["s0013"] = fmt::format("{:.2f}", money);
    dimensions["s0015"] = type;
    ZUVStatisticData::defaltStat()->trackEvent(kRechargeEvent, result, position, JoinStatRoute(route, position),
                                               dimensions);
}

void ZUVPayService::rechargeButtonTapped(const NSObjectPtr& sender, double pause, const std::string& position,
                                         const std::string& route, int64_t payType) {
    // A sender that is not a button is left alone, yet the tap is still recorded.
    if (auto button = std::dynamic_pointer_cast<UIButton>(sender)) {
        button->setEnabled(false);
        // The captured pointer keeps the button alive until the pause is over. Time alone enables
        // it again, not the end of the purchase.
        DispatchQueue::main()->after(pause, [button] { button->setEnabled(true); });
    }
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, JoinStatRoute(route, position),
                                               Json{{"s0015", payType}});
}

void ZUVPayService::keepVipLevelBeforePurchase() {
    auto me = ZUVPersonInfo::getMyself();
    vipLevelOrginal = me ? me->vipLevelInfo() : ZUVBaseModel::getUserVipLevel(0);
}

void ZUVPayService::showVipLevelUpWhenRaised() const {
    auto me = ZUVPersonInfo::getMyself();
    if (!me) return;
    const ZUVVipLevelInfo now = me->vipLevelInfo();
    // Strictly higher: 2 to 3 shows the view, 3 to 3 or a drop does not.
    if (now.level > vipLevelOrginal.level) ZUVVIPLevelUpView::showWithLevel(now);
}

void ZUVPayService::appStoreResult(const std::string& buttonPosition, bool success, double money,
                                   const std::string& route) {
    position = buttonPosition;
    rechargeResult(success ? "1" : "0", success ? money : 0, PayWayModel::kAppStorePayType, route);
}

ZUVPayService::PaidAmount ZUVPayService::paidAmount(const std::shared_ptr<ZUVPayResponse>& response,
                                                    const std::shared_ptr<ZUVRechargeListInfo>& product) {
    // A response wins even when its amounts are 0; the product's figures serve only when there is
    // no response.
    if (response) return {response->rechargeMoney, response->addCoins};
    if (product) return {product->money, product->biAmount};
    return {};
}
