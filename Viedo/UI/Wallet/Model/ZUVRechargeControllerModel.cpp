/*
 * Rebuilds the recharge page's state from one reply in a fixed order: products, the default
 * product, then the pay ways, because the App Store way is offered only when a product passed the
 * filter.
 */
#include "UI/Wallet/Model/ZUVRechargeControllerModel.h"

#include <algorithm>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/ZUVDataManager.h"

void ZUVRechargeControllerModel::getProductListEndResultData(
    const std::vector<std::shared_ptr<ZUVRechargeListItem>>& data) {
    listProduct.clear();
    infoProductSelected = nullptr;
    for (const auto& group : data) {
        if (!group || group->type != PayWayModel::kAppStorePayType || group->mcList.empty()) continue;
        for (const auto& product : group->mcList)
            if (product && !NSNull_m::isNull(product->productIdentifier)) listProduct.push_back(product);
        // Stable, so equal prices keep reply order: 30, 6 (a), 6 (b) becomes 6 (a), 6 (b), 30. It
        // sorts the whole list gathered so far, not just this group.
        std::stable_sort(listProduct.begin(), listProduct.end(),
                         [](const auto& a, const auto& b) { return a->money < b->money; });
    }
    // The cheapest, whatever the coins lacking.
    if (!listProduct.empty()) infoProductSelected = listProduct.front();
    payWaysData.clear();
    payFromAppstore = ZUVDataManager::sharedDataManager()->payFromAppstore() && !listProduct.empty();
    if (payFromAppstore)
        if (auto way = PayWayModel::modelPayWayType(PayWayModel::kAppStorePayType)) payWaysData.push_back(way);
    if (!payWaysData.empty()) {
        infoPayWaySelected = payWaysData.front();
        infoPayWaySelected->isSelectPayWay = true;
    }
}
