/*
 * Answers the follow, favour and like actions and their opposites. Each handler refuses a visitor
 * first and an unknown target second, and only then touches the catalogue, so a refused request
 * changes nothing. The video actions share changeVideo(), which receives the catalogue's setter,
 * the matching query and the wanted state.
 */
#include "VideoActionReplies.h"

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace {

Json signInNeeded() { return DevServerReplies::refusal(VideoActionReplies::kSignInNeeded, "请先登录"); }

// A favour or like change on the video named by "vid".
Json changeVideo(const ReplyContext& context, bool (Catalogue::*change)(int64_t, int64_t, bool),
                 bool (Catalogue::*current)(int64_t, int64_t) const, bool on) {
    if (context.viewer == 0) return signInNeeded();
    const int64_t vid = ReplyParameters::integer(context.parameters, "vid");
    if (!context.catalogue.video(vid)) return DevServerReplies::refusal(VideoActionReplies::kUnknownTarget, "视频不存在");
    // The setter runs only when the current state differs from `on`, so a repeated "VideoFavor"
    // succeeds without a second call. Both pointers must concern the same relation: the like
    // setter paired with the favour query would skip wanted changes or repeat ones already made.
    if ((context.catalogue.*current)(context.viewer, vid) != on) (context.catalogue.*change)(context.viewer, vid, on);
    return DevServerReplies::success(nullptr);
}

Json followUser(const ReplyContext& context) {
    if (context.viewer == 0) return signInNeeded();
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    // The viewer's own id is refused like an unknown one, so nobody can follow themselves.
    if (uid == context.viewer || !context.catalogue.person(uid))
        return DevServerReplies::refusal(VideoActionReplies::kUnknownTarget, "用户不存在");
    // Unlike changeVideo(), this asks for no current state first, so setFollow() is also called on
    // a repeat.
    context.catalogue.setFollow(context.viewer, uid, true);
    return DevServerReplies::success(nullptr);
}

// Unfollowing someone not followed succeeds and changes nothing.
Json unfollowUser(const ReplyContext& context) {
    if (context.viewer == 0) return signInNeeded();
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    if (uid == context.viewer || !context.catalogue.person(uid))
        return DevServerReplies::refusal(VideoActionReplies::kUnknownTarget, "用户不存在");
    context.catalogue.setFollow(context.viewer, uid, false);
    return DevServerReplies::success(nullptr);
}

}  // namespace

namespace VideoActionReplies {

void registerReplies(ReplyTable& table) {
    table.add("FollowUser", followUser);
    table.add("UnFollowUser", unfollowUser);
    // A handler in the table gets only the context, so each lambda fixes the setter, the query and
    // the state of its action.
    table.add("VideoFavor", [](const ReplyContext& context) {
        return changeVideo(context, &Catalogue::setFavour, &Catalogue::favours, true);
    });
    table.add("VideoUnFavor", [](const ReplyContext& context) {
        return changeVideo(context, &Catalogue::setFavour, &Catalogue::favours, false);
    });
    table.add("LikeVideo", [](const ReplyContext& context) {
        return changeVideo(context, &Catalogue::setLike, &Catalogue::likes, true);
    });
    table.add("UnLikeVideo", [](const ReplyContext& context) {
        return changeVideo(context, &Catalogue::setLike, &Catalogue::likes, false);
    });
}

}  // namespace VideoActionReplies
