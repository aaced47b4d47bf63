#pragma once
// The play screen's other keys: the video's rewarders ("GetVideoRewards",
// a fixed set per video drawn from the catalogue's people with the tips
// booked since (RewardReplies), biggest givers first; one catalogue person's
// account is banned, "state" 1) and the uploader's own delete ("DeleteViedo",
// which takes the video out of the catalogue).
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
// The fixed part of that list: one entry a rewarder, in the catalogue's
// order, without the tips booked since.
std::vector<VideoReward> fixedRewardsOf(const Catalogue& catalogue, int64_t vid);
std::vector<VideoReward> fixedRewardsOf(const Catalogue& catalogue, const CatalogueVideo& video);
// The catalogue person whose account is banned; 0 when the catalogue has
// too few people.
int64_t bannedRewarder(const Catalogue& catalogue);

void registerReplies(ReplyTable& table);

}  // namespace PlayScreenReplies
