#pragma once
// The coin balance page's products and pay ways, rebuilt from every reply
// of "GetRechargeRankList" (failed ones included): the App Store products
// with a product id, cheapest first, one of them chosen (the cheapest that
// covers the coins lacking, else the dearest), and the App Store pay way
// when the "payBits" switch has it on.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "NSObject.h"
#include "UI/Wallet/Model/PayWayModel.h"
#include "UI/Wallet/Model/ZUVRechargeListItem.h"

class ZUVCoinBanlaceControllerModel : public NSObject {
public:
    using Products = std::vector<std::shared_ptr<ZUVRechargeListInfo>>;

    static std::shared_ptr<ZUVCoinBanlaceControllerModel> create() {
        return createObject<ZUVCoinBanlaceControllerModel>();
    }

    // `data`: the transformed reply's groups (none for a failed reply);
    // `minNeedBiAmount`: the coins lacking, 0 when nothing is.
    void requestProductListData(const std::vector<std::shared_ptr<ZUVRechargeListItem>>& data, int64_t minNeedBiAmount);
    // Marks the cheapest product covering `need` chosen, else the dearest.
    static void preselect(const Products& products, int64_t need);

    std::map<int64_t, Products> infoProducts;  // pay type -> its products, cheapest first
    std::vector<std::shared_ptr<PayWayModel>> payWaysData;
    std::shared_ptr<PayWayModel> infoPayWaySelected;
};
