/*
 * Checks each comment action step by step and changes the catalogue only once all the checks have
 * passed. A handler first refuses a visitor (viewer 0), then looks up the comment or video, and
 * then lets the catalogue make the change. The server runs handlers under its catalogue lock, so a
 * comment found by a check is still there when the change is made.
 */
#include "CommentActionReplies.h"

#include <string>

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "ReplyParameters.h"
#include "UTF16.h"

namespace {

// A deleted comment stays in the catalogue with its flag set, so finding it is not enough. Null
// stands for both an unknown and a deleted one, and callers answer both alike.
const CatalogueComment* liveComment(const ReplyContext& context) {
    const CatalogueComment* comment = context.catalogue.comment(ReplyParameters::integer(context.parameters, "cid"));
    return comment && !comment->deleted ? comment : nullptr;
}

Json changeCommentLike(const ReplyContext& context, bool on) {
    if (context.viewer == 0) return DevServerReplies::refusal(CommentActionReplies::kSignInNeeded, "请先登录");
    const CatalogueComment* comment = liveComment(context);
    if (!comment) return DevServerReplies::refusal(CommentActionReplies::kUnknownComment, "评论不存在");
    context.catalogue.setCommentLike(context.viewer, comment->cid, on);
    return DevServerReplies::success(nullptr);
}

Json deleteComment(const ReplyContext& context) {
    if (context.viewer == 0) return DevServerReplies::refusal(CommentActionReplies::kSignInNeeded, "请先登录");
    const CatalogueComment* comment = liveComment(context);
    if (!comment) return DevServerReplies::refusal(CommentActionReplies::kUnknownComment, "评论不存在");
    // The catalogue compares the author. As the comment is known to be up, a false here is
    // answered as someone else's comment.
    if (!context.catalogue.deleteComment(context.viewer, comment->cid))
        return DevServerReplies::refusal(CommentActionReplies::kNotTheAuthor, "只能删除自己的评论");
    return DevServerReplies::success(nullptr);
}

Json publishComment(const ReplyContext& context) {
    using namespace CommentActionReplies;
    if (context.viewer == 0) return DevServerReplies::refusal(kSignInNeeded, "请先登录");
    const int64_t vid = ReplyParameters::integer(context.parameters, "vid");
    if (!context.catalogue.video(vid)) return DevServerReplies::refusal(kUnknownVideo, "视频不存在");
    const Json& content = JsonValue::member(context.parameters, "content");
    // Content that is no string becomes an empty text, which the next check refuses.
    const std::string text = content.is_string() ? content.get<std::string>() : std::string();
    // Spaces and line breaks alone count as empty. The length limit itself is refused: 399 units
    // pass and 400 do not, and a character outside the basic plane, such as most emoji, counts as
    // two.
    if (text.find_first_not_of(" \n") == std::string::npos || UTF16::length(text) >= kLongestComment)
        return DevServerReplies::refusal(kMalformedComment, "评论内容不对");
    const int64_t parent = ReplyParameters::integer(context.parameters, "pid");
    if (parent != 0) {
        const CatalogueComment* answered = context.catalogue.comment(parent);
        // An answer must stand under the same video as the comment it answers, so a thread cannot
        // span two videos.
        if (!answered || answered->deleted || answered->vid != vid)
            return DevServerReplies::refusal(kUnknownComment, "评论不存在");
    }
    const CatalogueComment* added =
        context.catalogue.addComment(vid, context.viewer, text, parent, static_cast<int64_t>(context.now));
    if (!added) return DevServerReplies::refusal(kUnknownComment, "评论不存在");
    return DevServerReplies::success(context.json().comment(*added));
}

}  // namespace

namespace CommentActionReplies {

void registerReplies(ReplyTable& table) {
    table.add("LikeComment", [](const ReplyContext& context) { return changeCommentLike(context, true); });
    table.add("UnLikeComment", [](const ReplyContext& context) { return changeCommentLike(context, false); });
    table.add("DeleteVideoComment", deleteComment);
    table.add("PublishComment", publishComment);
}

}  // namespace CommentActionReplies
