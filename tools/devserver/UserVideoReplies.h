#pragma once
// A person's own videos ("GetVideosForUser": "uid", paged by "from" and
// "cnt"), newest first: the videos the person published, a private one only
// when the person asks for their own list; and a person's favourites
// ("GetUserFavorVideos", the same parameters), newest favour first.
#include "ReplyTable.h"

namespace UserVideoReplies {

Json videosForUser(const ReplyContext& context);
Json favouriteVideosForUser(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace UserVideoReplies
