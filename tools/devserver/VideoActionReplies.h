#pragma once
// The actions on a video from the play screen and the feeds, kept in the
// catalogue so every screen shows the same counts afterwards: following the
// uploader ("FollowUser", "UnFollowUser"), favouring ("VideoFavor", "VideoUnFavor") and
// liking ("LikeVideo", "UnLikeVideo"). Doing what is already done succeeds
// and changes nothing.
#include <cstdint>

#include "ReplyTable.h"

namespace VideoActionReplies {

// A visitor has no account to keep the action on.
inline constexpr int64_t kSignInNeeded = -2;
// No such video or person, or following oneself.
inline constexpr int64_t kUnknownTarget = -3;

void registerReplies(ReplyTable& table);

}  // namespace VideoActionReplies
