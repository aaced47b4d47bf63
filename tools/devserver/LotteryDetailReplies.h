#pragma once
// The lottery's issue replies on the local server.
//
// "GetDuobaoDetailInfo" {"issue"}: the issue as it stands (drawing what is
// due first): goods, totals, state and draw time; for the asking account
// its copies and snatch numbers; "winInfo" (the winner with the lucky
// number, the public draw and the winner's copies) once drawn; the top
// three of "richBang" (copies bought) and "offerBang" (copies tipped to);
// and "joinUserList", one record per purchase, newest first. An unknown
// issue is refused.
//
// "GetDuobaoHistoryList" {"goodsid", "page", "limit"}: the goods' drawn
// issues, newest draw first, each with its winner's fields at the top
// level, as {"list": [...]}. "page" 1 (or less) is the start; a larger
// "page" is the number of rows the app already holds.
//
// "GetUserWinList" {"uid", "page", "limit"}: the drawn issues the person
// won, newest draw first, each with the copies the person held in it
// ("joinCnt"), as {"list": [...]}, paged as the past draws.
#include <cstdint>

#include "Json.h"
#include "ReplyTable.h"

namespace LotteryDetailReplies {

inline constexpr int64_t kUnknownIssue = -36;
inline constexpr int64_t kMostJoinRecords = 100;
inline constexpr int64_t kTopPlaces = 3;
inline constexpr int64_t kMostHistoryRows = 50;

void registerReplies(ReplyTable& table);

}  // namespace LotteryDetailReplies
