/*
 * Turns the wallet's original replies into typed record lists stored in `result.data`. The
 * transforms are local to this unit and reached only by their registered names, so
 * registerWalletResultTransforms has to run before either name is looked up.
 */
#include "UI/Wallet/Model/ZUVResult+Wallet.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "UI/Wallet/Model/ChargeRecordModel.h"
#include "UI/Wallet/Model/ZUVRechargeListItem.h"
#include "Value.h"

namespace {

void changeRechargeList(ZUVResult& result) {
    // Cleared ahead of the array check, so the early return leaves null and not an older value. An
    // empty array passes the check and gives an empty list, which is not null.
    result.data = Value();
    const Json& data = result.dataOriginal();
    if (!data.is_array()) return;
    Value::List groups;
    for (const Json& element : ZUVReplyList::leading(data, ZUVReplyList::kMostPerPage))
        if (auto group = ZUVRechargeListItem::itemFromJson(element)) groups.emplace_back(group);
    result.data = Value(std::move(groups));
}

// Every element of a page's worth that makes a record, in order; anything
// but an array gives no data.
void changeRechargeRecordData(ZUVResult& result) {
    result.data = ZUVReplyList::recordsData<ChargeRecordModel>(result.dataOriginal(), ZUVReplyList::kMostPerPage);
}

}  // namespace

namespace ZUVResult_Wallet {

void registerWalletResultTransforms() {
    ZUVResultTransforms::registerTransform("changeRechargeList", changeRechargeList);
    ZUVResultTransforms::registerTransform("changeRechargeRecordData", changeRechargeRecordData);
}

}  // namespace ZUVResult_Wallet
