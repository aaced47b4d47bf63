#include "UI/Player/Pay/ZUVPaidViewingReply.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonValue.h"

namespace ZUVPaidViewingReply {

bool takeBalance(bool exchanged, const ZUVResult* result) {
    if (!exchanged || !result) return false;
    const Json& balance = JsonValue::member(result->dataOriginal(), "biAmount");
    auto myself = ZUVPersonInfo::getMyself();
    if (balance.is_null() || !myself) return false;
    myself->biAmount = JsonValue::integerValue(balance);
    return true;
}

double needMoney(const ZUVResult& result) {
    const Json& money = JsonValue::member(result.dataOriginal(), "needMoney");
    return money.is_null() ? kDefaultNeedMoney : JsonValue::doubleValue(money);
}

}  // namespace ZUVPaidViewingReply
