/*
 * Checks what a viewer sent before touching the catalogue, so a refusal leaves nothing behind.
 * Feedback needs a signed-in account and text within the length limit; a report needs a known
 * reason and an existing video, but no account.
 */
#include "ReportReplies.h"

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "ReplyParameters.h"
#include "UTF16.h"

namespace {

constexpr int64_t kFirstReportReason = 1;
constexpr int64_t kLastReportReason = 6;

Json feedbackReply(const ReplyContext& context) {
    if (context.viewer == 0) return DevServerReplies::refusal(ReportReplies::kNotSignedIn, "请先登录");
    const std::string content = JsonValue::stringValue(JsonValue::member(context.parameters, "content"));
    if (content.empty()) return DevServerReplies::refusal(ReportReplies::kRefused, "反馈内容不能为空");
    // The count is in UTF-16 units, so most emoji count as two; exactly 2000 units still pass.
    if (UTF16::length(content) > ReportReplies::kLongestFeedback)
        return DevServerReplies::refusal(ReportReplies::kRefused, "反馈内容太长");
    context.catalogue.addFeedback(context.viewer, content);
    return DevServerReplies::success(Json::object());
}

// A visitor's report is taken but remembered for nobody.
Json videoReportReply(const ReplyContext& context) {
    const int64_t reason = ReplyParameters::integer(context.parameters, "type");
    const int64_t vid = ReplyParameters::integer(context.parameters, "vid");
    if (reason < kFirstReportReason || reason > kLastReportReason)
        return DevServerReplies::refusal(ReportReplies::kRefused, "举报类型不存在");
    if (!context.catalogue.video(vid)) return DevServerReplies::refusal(ReportReplies::kRefused, "视频不存在");
    // For a visitor the test stops at viewer == 0 and addReport is not called. The flag is 1 only
    // when addReport returns false for a signed-in account.
    const bool first = context.viewer == 0 || context.catalogue.addReport(context.viewer, vid);
    return DevServerReplies::success({{"flag", first ? 0 : 1}});
}

}  // namespace

namespace ReportReplies {

void registerReplies(ReplyTable& table) {
    table.add("Feedback", feedbackReply);
    table.add("VideoReport", videoReportReply);
}

}  // namespace ReportReplies
