#pragma once
// The lottery's replies on the local server.
//
// "GetRewardUserList": the people one may tip to join an issue, {"list":
// [person records]} of the catalogue's people (never the asking account).
//
// Joining: "RewardUser" with a "count" and a gift tied to goods buys
// `count` copies of the goods' running issue for the tipper (see
// RewardReplies): the price times the count is taken from the coins in one
// step, the copies get their snatch numbers, and the person tipped is
// credited in the issue's contribution list. Refused, changing nothing:
// a count below 1, above the copies left, or whose price overflows, and a
// balance short of the whole price. Selling the last copy starts the
// issue's count-down to its draw.
#include <cstdint>

#include "GiftReplies.h"
#include "ReplyTable.h"

namespace LotteryReplies {

inline constexpr int64_t kBadCount = -34;
inline constexpr int64_t kNoRunningIssue = -35;
// The most people "GetRewardUserList" offers.
inline constexpr std::size_t kMostRewardPeople = 30;

// The joining tip of `count` copies to `uid` with `gift` (tied to goods),
// booked and answered as a reward reply ({"biAmount", "numbers"}).
Json joinByReward(const ReplyContext& context, const GiftReplies::Gift& gift, int64_t uid, int64_t count);

void registerReplies(ReplyTable& table);

}  // namespace LotteryReplies
