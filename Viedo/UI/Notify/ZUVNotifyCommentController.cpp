/*
 * Answers the points where the shared list page differs for comments: the request time sent to the
 * server, the first store page's bound, and which rows open a video.
 */
#include "UI/Notify/ZUVNotifyCommentController.h"

#include <algorithm>

#include "UI/Notify/ZUVDbNotifyTool.h"

int64_t ZUVNotifyCommentController::getNewestRequestTs() {
    return newestRequestTs(ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(true));
}

Json ZUVNotifyCommentController::requestParameters() const {
    return {{"type", static_cast<int64_t>(ZUVNotifyKindComment)}, {"time", getNewestRequestTs()}};
}

// The newest stored time itself, so a fraction of a second loses no row.
double ZUVNotifyCommentController::firstPageBound() const {
    // A newest stored time of 100.7 gives a request time of 100 unless the server time is later,
    // and max keeps 100.7.
    return std::max(ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(true),
                    static_cast<double>(getNewestRequestTs()));
}

bool ZUVNotifyCommentController::rowOpensVideo(const ZUVNotifyModel& notice) const {
    return notice.notify_subtype == ZUVNotifySubtypeCommentOnVideo ||
           notice.notify_subtype == ZUVNotifySubtypeCommentReply;
}
