/*
 * Applies what the server says about paying for a video to the shared record and the signed-in
 * user. sendBuyVideo sends the purchase, settlePurchase updates price and balance from the reply,
 * and then the caller's block runs. The sign of the price carries the state: above 0 is for sale,
 * below 0 is bought, 0 is free.
 */
#include "UI/Player/Pay/ZUVPaidViewingReply.h"

#include <algorithm>
#include <cstdlib>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonValue.h"

namespace ZUVPaidViewingReply {

bool takeBalance(bool exchanged, const ZUVResult* result) {
    if (!exchanged || !result) return false;
    const Json& balance = JsonValue::member(result->dataOriginal(), "biAmount");
    auto myself = ZUVPersonInfo::getMyself();
    // False also tells settlePurchase that the server gave no balance, so it must work one out
    // itself.
    if (balance.is_null() || !myself) return false;
    myself->biAmount = JsonValue::integerValue(balance);
    return true;
}

double needMoney(const ZUVResult& result) {
    const Json& money = JsonValue::member(result.dataOriginal(), "needMoney");
    return money.is_null() ? kDefaultNeedMoney : JsonValue::doubleValue(money);
}

namespace {

// What a completed "BuyVideo" reply means for the record and the balance.
void settlePurchase(ZUVViedoInfo& video, const ZUVResult& result) {
    // Done before looking at the outcome, because a refusal can carry a fresh balance too.
    const bool tookBalance = takeBalance(true, &result);
    // The absolute value makes marking repeatable: 30 becomes -30, and a price already at -30
    // stays there instead of flipping back to 30.
    const int64_t paid = std::abs(video.price);
    if (result.success) {
        video.price = -paid;
        auto myself = ZUVPersonInfo::getMyself();
        // Skipped when the reply brought a balance, which would otherwise be charged twice. A
        // balance of 20 against a price of 30 ends at 0.
        if (myself && !tookBalance) myself->biAmount = std::max<int64_t>(0, myself->biAmount - paid);
    } else if (result.errcode == kAlreadyBoughtErrcode) {
        video.price = -paid;
    } else if (result.errcode == kBecameFreeErrcode) {
        video.price = 0;
    }
}

}  // namespace

void sendBuyVideo(const std::shared_ptr<ZUVViedoInfo>& video, BuyFinished finished) {
    // Without a video nothing is sent and `finished` isn't called.
    if (!video) return;
    Json parameters = {{"vid", video->vid}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "BuyVideo", parameters,
        [video, finished = std::move(finished)](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                const std::shared_ptr<NSError>&) {
            if (exchanged && result) settlePurchase(*video, *result);
            if (finished) finished(exchanged, result);
        });
}

}  // namespace ZUVPaidViewingReply
