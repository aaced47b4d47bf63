#pragma once
// The download allowance ("GetDownCountAvailable"): every signed-in account
// may start kDailyDownloads downloads a service day. "cntAvailable" tells
// how many are left before this one, and an answer above 0 uses one up, so
// the sixth ask of a day answers 0 and the app refuses. A visitor is
// refused with -7.
#include <cstdint>

#include "ReplyTable.h"

namespace DownloadReplies {

inline constexpr int64_t kDailyDownloads = 5;
inline constexpr int64_t kNotSignedIn = -7;

Json downCountAvailable(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace DownloadReplies
