#pragma once
// The live page's lists from the partner's anchors (LiveAnchors):
// "GetHotLiveVideo" (the rooms, page by page for "page" "1", "2", ...,
// relayed as the partner's reply in JSON text under "response", each with
// the viewer's follow), "GetLiveRollList" (the carousel: a topic, a video,
// a web page and the featured anchor's room), "YzbFollowList" ("from",
// "cnt": the anchors the signed-in account follows, "liveData" as text;
// -7 without a token), "YzbExchangeCoinList" (the gold-coin exchange
// items) and "YzbExchangeCoinOrder" (an exchange the partner made, booked
// once per "yzborderid": the item's coins ("virtualcoin") taken, its gold
// ("goldcoin") added; the partner's verdict relayed as JSON text under
// "response", {"status": "success", "goldcoin": the new gold balance}, the
// same again for an order id already booked, {"status": "failed"} for an
// unknown item, short coins or a partner status other than "success").
#include "ReplyTable.h"

namespace LiveGridReplies {

inline constexpr int64_t kRoomsPerPage = 20;

Json hotLiveVideo(const ReplyContext& context);
Json liveRollList(const ReplyContext& context);
Json followList(const ReplyContext& context);
Json exchangeCoinList(const ReplyContext& context);
Json exchangeCoinOrder(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace LiveGridReplies
