#pragma once
// The lottery's lists on the local server.
//
// "GetAllDuobaoList": every issue not drawn yet, of every goods, newest
// issue first (the one on sale before the one counting down), each with the
// asking account's copies and snatch numbers, as {"list": [...]}.
//
// "GetUserDuobaoList" {"uid"}: the issues in which that person holds
// copies, with the person's copies and numbers: "curList" those not drawn
// yet, newest first; "hisList" those drawn within the last month, each with
// its winner as "winInfo". An unknown person (or none) holds nothing.
#include <cstdint>

#include "ReplyTable.h"

namespace LotteryListReplies {

inline constexpr int64_t kHistorySeconds = 30 * 86400;
// The most issues one list gives.
inline constexpr std::size_t kMostListedIssues = 100;

void registerReplies(ReplyTable& table);

}  // namespace LotteryListReplies
