#pragma once
// The recharge page's products and pay way: the App Store products with a
// product id, cheapest first, the cheapest chosen (whatever the lack), and
// the App Store pay way while the "payBits" switch has it on.
#include <memory>
#include <vector>

#include "NSObject.h"
#include "UI/Wallet/Model/PayWayModel.h"
#include "UI/Wallet/Model/ZUVRechargeListItem.h"

class ZUVRechargeControllerModel : public NSObject {
public:
    static std::shared_ptr<ZUVRechargeControllerModel> create() { return createObject<ZUVRechargeControllerModel>(); }

    // `data`: the transformed reply's groups.
    void getProductListEndResultData(const std::vector<std::shared_ptr<ZUVRechargeListItem>>& data);
    // The chosen pay way's type, 0 with none.
    int64_t selectedPayType() const { return infoPayWaySelected ? infoPayWaySelected->paytype : 0; }

    std::vector<std::shared_ptr<ZUVRechargeListInfo>> listProduct;
    std::shared_ptr<ZUVRechargeListInfo> infoProductSelected;
    std::vector<std::shared_ptr<PayWayModel>> payWaysData;
    std::shared_ptr<PayWayModel> infoPayWaySelected;
    bool payFromAppstore = false;
};
