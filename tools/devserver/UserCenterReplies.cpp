/*
 * Builds two replies from the catalogue: the details of the person named by "uid", and the coin
 * figures of the viewer. Each answers an error with null data when there is no such person or
 * account. Tip and prize totals go into everyone's details, while type, coins and delivery address
 * are added only when the viewer asks about their own account.
 */
#include "UserCenterReplies.h"

#include "DeliveryAddressReplies.h"
#include "DevServerReplies.h"
#include "LotteryJson.h"
#include "ReplyParameters.h"
#include "RewardHistoryReplies.h"

namespace UserCenterReplies {

Json userDetailInfo(const ReplyContext& context) {
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    const CataloguePerson* person = context.catalogue.person(uid);
    // uid 0 is refused whatever the catalogue answers for it, as 0 stands for a visitor.
    if (uid == 0 || !person) return {{"errcode", kUnknownUser}, {"errmsg", "用户不存在"}, {"data", nullptr}};
    Json data = context.json().person(*person);
    // What the person tipped and won follows from their tips and the
    // lottery's draws, the same figures their records list.
    context.catalogue.lottery().update(context.now);
    data["rewardPrice"] = RewardHistoryReplies::coinsTippedBy(context.catalogue, uid);
    // Reads the lottery, so it must stay after the update() above.
    data["winMoney"] = LotteryJson::prizeMoneyWonBy(context.catalogue, uid);
    if (context.viewer != 0 && context.viewer == uid) {
        data["type"] = person->type;
        data["biAmount"] = context.catalogue.coins(uid);
        DeliveryAddressReplies::addTo(data, context.catalogue, uid);
    }
    return DevServerReplies::success(std::move(data));
}

Json userCoins(const ReplyContext& context) {
    const CataloguePerson* account = context.catalogue.person(context.viewer);
    // A viewer whose account the catalogue doesn't hold gets the same answer as a visitor, so
    // `account` isn't null below.
    if (context.viewer == 0 || !account) return {{"errcode", kNotSignedIn}, {"errmsg", "请先登录"}, {"data", nullptr}};
    return DevServerReplies::success({{"biAmount", context.catalogue.coins(context.viewer)},
                                      {"goldCoinAmount", context.catalogue.goldCoins(context.viewer)},
                                      {"growValue", account->growValue},
                                      {"maxDownCount", kMaxDownCount},
                                      {"MaxVideoUploadNumPerDay", kMaxUploadsPerDay}});
}

void registerReplies(ReplyTable& table) {
    table.add("GetUserDetailInfo", userDetailInfo);
    table.add("GetUserCoins", userCoins);
}

}  // namespace UserCenterReplies
