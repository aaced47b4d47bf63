#include "UI/Wallet/Model/ZUVResult+Wallet.h"

#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "UI/Wallet/Model/ZUVRechargeListItem.h"
#include "Value.h"

namespace {

void changeRechargeList(ZUVResult& result) {
    result.data = Value();
    const Json& data = result.dataOriginal();
    if (!data.is_array()) return;
    Value::List groups;
    for (const Json& element : data)
        if (auto group = ZUVRechargeListItem::itemFromJson(element)) groups.emplace_back(group);
    result.data = Value(std::move(groups));
}

}  // namespace

namespace ZUVResult_Wallet {

void registerWalletResultTransforms() { ZUVResultTransforms::registerTransform("changeRechargeList", changeRechargeList); }

}  // namespace ZUVResult_Wallet
