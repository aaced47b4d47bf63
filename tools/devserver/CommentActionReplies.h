#pragma once
// The actions on one comment from the play screen's list, kept in the
// catalogue: liking ("LikeComment", "UnLikeComment"; doing what is already
// done succeeds and changes nothing) and deleting one's own comment
// ("DeleteVideoComment"; replies to it then quote it as deleted).
#include <cstdint>

#include "ReplyTable.h"

namespace CommentActionReplies {

// A visitor has no account to keep the action on.
inline constexpr int64_t kSignInNeeded = -2;
// No such comment (or it is gone).
inline constexpr int64_t kUnknownComment = -3;
// Deleting someone else's comment.
inline constexpr int64_t kNotTheAuthor = -4;

void registerReplies(ReplyTable& table);

}  // namespace CommentActionReplies
