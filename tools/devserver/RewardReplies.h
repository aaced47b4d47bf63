#pragma once
// Tipping on the local server. "RewardVideo" {giftid, vid} and "RewardUser"
// {giftid, uid} take the gift's price from the signed-in account's coins
// (the balance "GetUserCoins" answers and the wallet credits) under the
// server's lock, book the tip and answer the new "biAmount"; they refuse,
// changing nothing, a visitor, an unknown gift, video or person, a tip to
// oneself, and a balance short of the price. No request id exists on the
// wire, so each request that arrives is booked once, as it arrives.
// Booked tips show among a video's rewarders ("GetVideoRewards"); the book
// keeps the giver of each for the giver's history. "RewardUser" with a
// "count" and a goods' gift joins the goods' issue (LotteryReplies).
#include <cstdint>

#include "ReplyTable.h"

namespace RewardReplies {

// Not -7, which the client takes for a lost sign-in.
inline constexpr int64_t kSignInNeeded = -2;
inline constexpr int64_t kUnknownGift = -31;
inline constexpr int64_t kUnknownTarget = -32;
inline constexpr int64_t kShortOfCoins = -33;

void registerReplies(ReplyTable& table);

}  // namespace RewardReplies
