#pragma once
// The play screen from the catalogue: one video with its first comments,
// hot comments and related videos ("GetVideoInfoWithFirstPage"), further
// comment pages ("GetVideoCommentList") and videos by id for the play
// history ("GetVideoDetailsMore").
#include <cstddef>

#include "ReplyTable.h"

namespace PlayerReplies {

// The first comment page of a video; later pages are asked for with "cnt".
inline constexpr std::size_t kFirstCommentPage = 10;
// Hot comments: the most liked of a video, at most this many.
inline constexpr std::size_t kHotComments = 3;
// Related videos: the newest others of the same category.
inline constexpr std::size_t kRelatedVideos = 6;

Json videoInfoWithFirstPage(const ReplyContext& context);
Json videoCommentList(const ReplyContext& context);
Json videoDetailsMore(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace PlayerReplies
