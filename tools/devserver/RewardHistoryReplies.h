#pragma once
// A person's reward history, "GetUserRewardHistory" {uid, page, limit}:
// every tip the person gave, newest first: the fixed rewards of the
// catalogue's videos (PlayScreenReplies), a fixed pair of tips from each
// catalogue person to two others, the lottery copies the person was made
// holding (one tip per purchase) and the tips booked since (RewardReplies).
// A tip to a video carries the uploader's person fields and the "video"; a
// tip to a person carries that person's fields. Both give the coins as
// "biAmount" and the time, China's, as "yyyy-MM-dd HH:mm" in "time" (and
// "rewardTime"). "page" 1 or less is the start, a larger one the rows the
// app holds; "limit" is 1 to 50 rows (20 unless given).
#include <cstdint>
#include <vector>

#include "Catalogue.h"
#include "ReplyTable.h"

namespace RewardHistoryReplies {

inline constexpr int64_t kMostRows = 50;

struct GivenReward {
    int64_t vid = 0;  // 0: a tip to a person
    int64_t uid = 0;  // the person tipped, or the video's uploader
    int64_t price = 0;
    int64_t time = 0;  // seconds since 1970
};

// Everything `giver` tipped, newest first; the same on every start until
// a new tip is booked.
std::vector<GivenReward> rewardsGivenBy(const Catalogue& catalogue, int64_t giver);
// The coins of all of them: the "rewardPrice" of the person's profile.
int64_t coinsTippedBy(const Catalogue& catalogue, int64_t giver);

void registerReplies(ReplyTable& table);

}  // namespace RewardHistoryReplies
