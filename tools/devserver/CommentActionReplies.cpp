#include "CommentActionReplies.h"

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace {

Json commentRefusal(int64_t errcode, const char* message) {
    return {{"errcode", errcode}, {"errmsg", message}, {"data", nullptr}};
}

const CatalogueComment* liveComment(const ReplyContext& context) {
    const CatalogueComment* comment = context.catalogue.comment(ReplyParameters::integer(context.parameters, "cid"));
    return comment && !comment->deleted ? comment : nullptr;
}

Json changeCommentLike(const ReplyContext& context, bool on) {
    if (context.viewer == 0) return commentRefusal(CommentActionReplies::kSignInNeeded, "请先登录");
    const CatalogueComment* comment = liveComment(context);
    if (!comment) return commentRefusal(CommentActionReplies::kUnknownComment, "评论不存在");
    context.catalogue.setCommentLike(context.viewer, comment->cid, on);
    return DevServerReplies::success(nullptr);
}

Json deleteComment(const ReplyContext& context) {
    if (context.viewer == 0) return commentRefusal(CommentActionReplies::kSignInNeeded, "请先登录");
    const CatalogueComment* comment = liveComment(context);
    if (!comment) return commentRefusal(CommentActionReplies::kUnknownComment, "评论不存在");
    if (!context.catalogue.deleteComment(context.viewer, comment->cid))
        return commentRefusal(CommentActionReplies::kNotTheAuthor, "只能删除自己的评论");
    return DevServerReplies::success(nullptr);
}

}  // namespace

namespace CommentActionReplies {

void registerReplies(ReplyTable& table) {
    table.add("LikeComment", [](const ReplyContext& context) { return changeCommentLike(context, true); });
    table.add("UnLikeComment", [](const ReplyContext& context) { return changeCommentLike(context, false); });
    table.add("DeleteVideoComment", deleteComment);
}

}  // namespace CommentActionReplies
