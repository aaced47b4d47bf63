/*
 * Filters and sorts each reply's products, marks one and then rebuilds the pay ways from what is
 * left. An empty reply therefore clears both lists.
 */
#include "UI/Wallet/Model/ZUVCoinBanlaceControllerModel.h"

#include <algorithm>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/ZUVDataManager.h"

void ZUVCoinBanlaceControllerModel::preselect(const Products& products, int64_t need) {
    bool chosen = false;
    for (const auto& product : products) {
        // Needs ascending prices. For a need of 100 and coins of 60, 120 and 300, only 120 is
        // marked; for 500 none is, and the last one is taken below. Writing false also clears
        // older marks.
        product->isSelectedInfo = !chosen && product->biAmount >= need;
        chosen = chosen || product->isSelectedInfo;
    }
    if (!chosen && !products.empty()) products.back()->isSelectedInfo = true;
}

void ZUVCoinBanlaceControllerModel::requestProductListData(
    const std::vector<std::shared_ptr<ZUVRechargeListItem>>& data, int64_t minNeedBiAmount) {
    infoProducts.clear();
    for (const auto& group : data) {
        if (!group || group->type < 1 || group->type > 3 || group->mcList.empty()) continue;
        Products products;
        // Only the App Store buys; the other pay types' products are never taken.
        if (group->type == PayWayModel::kAppStorePayType)
            for (const auto& product : group->mcList)
                if (product && !NSNull_m::isNull(product->productIdentifier)) products.push_back(product);
        // Products of equal price keep the reply's order.
        std::stable_sort(products.begin(), products.end(),
                         [](const auto& a, const auto& b) { return a->money < b->money; });
        if (products.empty()) continue;
        preselect(products, minNeedBiAmount);
        infoProducts[group->type] = std::move(products);
    }
    payWaysData.clear();
    if (ZUVDataManager::sharedDataManager()->payFromAppstore() && infoProducts.count(PayWayModel::kAppStorePayType))
        payWaysData.push_back(PayWayModel::modelPayWayType(PayWayModel::kAppStorePayType));
    if (payWaysData.empty()) return;
    // Compares pointers, and the pay way above is newly made, so an earlier selection is replaced
    // by the new object.
    if (std::find(payWaysData.begin(), payWaysData.end(), infoPayWaySelected) == payWaysData.end()) {
        infoPayWaySelected = payWaysData.front();
        infoPayWaySelected->isSelectPayWay = true;
    }
}
