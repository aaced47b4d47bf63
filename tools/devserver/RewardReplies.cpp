/*
 * Turns a tip request into a booking that takes the coins. Both routes end in reward(), which
 * reads a nonzero vid as a tip to a video and otherwise looks at uid. It checks the account, the
 * gift and the target in that order before anything is booked, and hands a tip with a count on a
 * goods' gift to the lottery instead.
 */
#include "RewardReplies.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DevServerReplies.h"
#include "GiftReplies.h"
#include "LotteryReplies.h"
#include "ReplyParameters.h"

namespace {

// Books the tip of the viewer's chosen gift to `vid` (a video) or `uid`
// (a person) and answers the new balance.
Json reward(const ReplyContext& context, int64_t vid, int64_t uid) {
    // A token alone isn't enough: the viewer must also be a person the catalogue knows.
    if (context.viewer == 0 || !context.catalogue.person(context.viewer))
        return DevServerReplies::refusal(RewardReplies::kSignInNeeded, "请先登录");
    const GiftReplies::Gift* gift = GiftReplies::gift(ReplyParameters::integer(context.parameters, "giftid"));
    if (!gift) return DevServerReplies::refusal(RewardReplies::kUnknownGift, "礼物不存在");
    if (vid != 0) {
        const CatalogueVideo* video = context.catalogue.video(vid);
        if (!video) return DevServerReplies::refusal(RewardReplies::kUnknownTarget, "视频不存在");
        // The booking names the uploader as well as the video; the history falls back on this uid
        // when the video can't be found.
        uid = video->uploader;
    } else if (uid == 0 || uid == context.viewer || !context.catalogue.person(uid)) {
        return DevServerReplies::refusal(RewardReplies::kUnknownTarget, "用户不存在");
    }
    // A person tipped copies of a goods' gift: joining the goods' issue.
    if (vid == 0 && gift->goodsid > 0 && context.parameters.is_object() && context.parameters.contains("count"))
        return LotteryReplies::joinByReward(context, *gift, uid, ReplyParameters::integer(context.parameters, "count"));
    // The price comes from the gift table, not from the request, and the time is cut to whole
    // seconds.
    CatalogueReward booked{context.viewer, vid, uid, gift->giftid, gift->price, static_cast<int64_t>(context.now)};
    if (!context.catalogue.bookReward(booked))
        return DevServerReplies::refusal(RewardReplies::kShortOfCoins, "Pivra币不足");
    return DevServerReplies::success({{"biAmount", context.catalogue.coins(context.viewer)}});
}

Json rewardVideo(const ReplyContext& context) {
    const int64_t vid = ReplyParameters::integer(context.parameters, "vid");
    // Refused here because reward() would take vid 0 for a tip to a person.
    if (vid == 0) return DevServerReplies::refusal(RewardReplies::kUnknownTarget, "视频不存在");
    return reward(context, vid, 0);
}

Json rewardUser(const ReplyContext& context) {
    return reward(context, 0, ReplyParameters::integer(context.parameters, "uid"));
}

}  // namespace

namespace RewardReplies {

void registerReplies(ReplyTable& table) {
    table.add("RewardVideo", rewardVideo);
    table.add("RewardUser", rewardUser);
}

}  // namespace RewardReplies
