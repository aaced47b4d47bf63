#pragma once
// The snatch treasure's newest win of the signed-in account
// ("GetUserNewestWinInfo"): the lottery's latest drawn issue whose lucky
// number the account holds, as the detail reply shows it (the account's
// copies, the winner); an empty record (no issue) for every account that
// won nothing, and for visitors.
#include "ReplyTable.h"

namespace PrizeReplies {

// The prize's picture, one the build drew.
inline constexpr const char* kPrizePicture = "prize";

Json newestWin(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace PrizeReplies
