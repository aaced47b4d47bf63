#pragma once
// The user centres' replies: a person's details ("GetUserDetailInfo",
// "uid"), with the asking account's own delivery address, coins and totals
// when it asks about itself, and the signed-in account's coin figures
// with its gold coins of the live partner ("GetUserCoins"). The bound kinds of an account's own details come from
// the sign-ins (DevServer adds them).
#include <cstdint>

#include "ReplyTable.h"

namespace UserCenterReplies {

inline constexpr int64_t kNotSignedIn = -7;
inline constexpr int64_t kUnknownUser = -2;
// The daily limits every account gets here, as the sign-in fixture says.
inline constexpr int64_t kMaxDownCount = 10;
inline constexpr int64_t kMaxUploadsPerDay = 5;

Json userDetailInfo(const ReplyContext& context);
Json userCoins(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace UserCenterReplies
