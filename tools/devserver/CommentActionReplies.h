#pragma once
// The actions on comments from the play screen, kept in the catalogue:
// writing one ("PublishComment": the video, the text as the app escapes it,
// the comment it answers as "pid"), liking ("LikeComment", "UnLikeComment";
// doing what is already done succeeds and changes nothing) and deleting
// one's own comment ("DeleteVideoComment"; replies to it then quote it as
// deleted).
#include <cstddef>
#include <cstdint>

#include "ReplyTable.h"

namespace CommentActionReplies {

// A visitor has no account to keep the action on.
inline constexpr int64_t kSignInNeeded = -2;
// No such comment (or it is gone).
inline constexpr int64_t kUnknownComment = -3;
// Deleting someone else's comment.
inline constexpr int64_t kNotTheAuthor = -4;
// No such video (or it is gone).
inline constexpr int64_t kUnknownVideo = -5;
// An empty text, or one of kLongestComment UTF-16 units or more.
inline constexpr int64_t kMalformedComment = -1;
inline constexpr std::size_t kLongestComment = 400;

void registerReplies(ReplyTable& table);

}  // namespace CommentActionReplies
