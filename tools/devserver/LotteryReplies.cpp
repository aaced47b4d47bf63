#include "LotteryReplies.h"

#include <vector>

#include "DevServerReplies.h"
#include "LotteryDetailReplies.h"
#include "LotteryListReplies.h"
#include "RewardReplies.h"

namespace {

Json rewardUserList(const ReplyContext& context) {
    Json list = Json::array();
    const CatalogueJson json = context.json();
    for (const CataloguePerson& person : context.catalogue.people()) {
        if (list.size() >= LotteryReplies::kMostRewardPeople) break;
        if (person.uid == context.viewer) continue;
        list.push_back(json.person(person));
    }
    return DevServerReplies::success({{"list", std::move(list)}});
}

}  // namespace

namespace LotteryReplies {

Json joinByReward(const ReplyContext& context, const GiftReplies::Gift& gift, int64_t uid, int64_t count) {
    Lottery& lottery = context.catalogue.lottery();
    lottery.update(context.now);
    const LotteryIssue* issue = lottery.runningIssue(gift.goodsid);
    if (!issue) return DevServerReplies::refusal(kNoRunningIssue, "本期已结束");
    if (count < 1 || count > issue->remainCnt() || count > Lottery::kMostCopiesPerBuy) return DevServerReplies::refusal(kBadCount, "份数不正确");
    int64_t total = 0;
    if (__builtin_mul_overflow(gift.price, count, &total))
        return DevServerReplies::refusal(RewardReplies::kShortOfCoins, "Pivra币不足");
    CatalogueReward booked{context.viewer, 0, uid, gift.giftid, total, static_cast<int64_t>(context.now)};
    if (!context.catalogue.bookReward(booked))
        return DevServerReplies::refusal(RewardReplies::kShortOfCoins, "Pivra币不足");
    const std::vector<int64_t> numbers = lottery.buy(gift.goodsid, context.viewer, uid, count, context.now);
    return DevServerReplies::success(
        {{"biAmount", context.catalogue.coins(context.viewer)}, {"numbers", numbers}});
}

void registerReplies(ReplyTable& table) {
    table.add("GetRewardUserList", rewardUserList);
    LotteryDetailReplies::registerReplies(table);
    LotteryListReplies::registerReplies(table);
}

}  // namespace LotteryReplies
