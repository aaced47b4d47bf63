/*
 * Answers one page of a person's own or favourite videos, taking the list from the catalogue and
 * cutting the page before the JSON is built.
 */
#include "UserVideoReplies.h"

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace UserVideoReplies {

Json videosForUser(const ReplyContext& context) {
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    // The viewer goes along with the uid because the list depends on who asks: private videos are
    // only for their owner.
    return DevServerReplies::success(context.json().videos(ReplyParameters::slice(
        context.catalogue.videosOf(uid, context.viewer), ReplyParameters::page(context.parameters))));
}

Json favouriteVideosForUser(const ReplyContext& context) {
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    return DevServerReplies::success(context.json().videos(ReplyParameters::slice(
        context.catalogue.favouritesOf(uid, context.viewer), ReplyParameters::page(context.parameters))));
}

void registerReplies(ReplyTable& table) {
    table.add("GetVideosForUser", videosForUser);
    table.add("GetUserFavorVideos", favouriteVideosForUser);
}

}  // namespace UserVideoReplies
