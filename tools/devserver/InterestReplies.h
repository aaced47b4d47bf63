#pragma once
// The interest onboarding from the catalogue: every category to tick
// ("GetVideoTypes") and the categories a user likes ("LikeVideoType",
// "vtids" as "[5,12]"), kept per account for the run.
#include <cstdint>

#include "ReplyTable.h"

namespace InterestReplies {

// "LikeVideoType" without a signed-in account, or naming no known category.
inline constexpr int64_t kNotSignedIn = -7;
inline constexpr int64_t kUnknownCategory = -2;

Json videoTypes(const ReplyContext& context);
Json likeVideoType(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace InterestReplies
