#pragma once
// The play screen's other keys: the video's rewarders ("GetVideoRewards",
// a fixed set per video drawn from the catalogue's people with the tips
// booked since (RewardReplies), biggest givers first) and the uploader's own delete ("DeleteViedo", which takes the
// video out of the catalogue).
#include <cstdint>
#include <vector>

#include "Catalogue.h"
#include "ReplyTable.h"

namespace PlayScreenReplies {

// A visitor has no videos to delete.
inline constexpr int64_t kSignInNeeded = -2;
// One of the videos is unknown or someone else's: nothing is deleted.
inline constexpr int64_t kNotYours = -3;

struct VideoReward {
    int64_t uid = 0;
    int64_t price = 0;
    int64_t giftid = 0;
    const char* giftName = "";
};

// The same list on every start; some videos have none.
std::vector<VideoReward> rewardsOf(const Catalogue& catalogue, int64_t vid);

void registerReplies(ReplyTable& table);

}  // namespace PlayScreenReplies
