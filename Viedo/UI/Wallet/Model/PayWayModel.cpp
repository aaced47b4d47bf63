/*
 * Makes a new, unselected App Store pay way per call, or null for other types.
 */
#include "UI/Wallet/Model/PayWayModel.h"

std::shared_ptr<PayWayModel> PayWayModel::modelPayWayType(int64_t payType) {
    if (payType != kAppStorePayType) return nullptr;
    auto way = create();
    way->paywayIcon = "apple_pay";
    way->payWayTitle = "Apple充值";
    way->paytype = kAppStorePayType;
    return way;
}
