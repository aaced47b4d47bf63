#pragma once
// The live page's lists from the partner's anchors (LiveAnchors):
// "GetHotLiveVideo" (the rooms, page by page for "page" "1", "2", ...,
// relayed as the partner's reply in JSON text under "response", each with
// the viewer's follow), "GetLiveRollList" (the carousel: a topic, a video,
// a web page and the featured anchor's room), "YzbFollowList" ("from",
// "cnt": the anchors the signed-in account follows, "liveData" as text;
// -7 without a token) and "YzbExchangeCoinList" (the gold-coin exchange
// items).
#include "ReplyTable.h"

namespace LiveGridReplies {

inline constexpr int64_t kRoomsPerPage = 20;

Json hotLiveVideo(const ReplyContext& context);
Json liveRollList(const ReplyContext& context);
Json followList(const ReplyContext& context);
Json exchangeCoinList(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace LiveGridReplies
