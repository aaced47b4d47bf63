#pragma once
// The live partner's anchors as the app asks for them: "GetYzbMemberInfo"
// (the room of one "memberid" as {liveData} JSON text, as the partner
// sends it; -2 for an unknown one),
// "GetBatchDataOfYzb" ("memberids" "[..]": [{memberid, isfocus, status}]
// of the known ones, isfocus per signed-in account), and "YzbFollowUser" /
// "YzbUnFollowUser" (-7 without a token, -2 for an unknown anchor), which
// the catalogue keeps per account over restarts.
#include "ReplyTable.h"

namespace LiveAnchorReplies {

inline constexpr int64_t kNotSignedIn = -7;
inline constexpr int64_t kUnknownAnchor = -2;

Json memberInfo(const ReplyContext& context);
Json batchData(const ReplyContext& context);
Json follow(const ReplyContext& context);
Json unfollow(const ReplyContext& context);
// The home carousel's item of the featured anchor's room (type 4).
Json rollItem(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace LiveAnchorReplies
