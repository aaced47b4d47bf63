#pragma once
// The follow tab's feed ("GetSelfFollowVideoList"): the videos of the
// people the viewer follows, newest first, 20 a page. A page asks either
// after the last video it shows ("lastVideoTime", the videos older than
// it) or, without one, by offset ("from"). "dynamics" counts the followed
// videos newer than "lastFirstVideoTime" (all of them for 0), and each
// page with three videos or more carries one feed ad of area 6 after its
// third. A visitor follows nobody.
#include "ReplyTable.h"

namespace FollowReplies {

inline constexpr int64_t kFollowAdArea = 6;
inline constexpr int64_t kFollowAdId = 9066;
inline constexpr std::size_t kFollowAdAfter = 2;  // index of the video in the page

Json selfFollowVideoList(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace FollowReplies
