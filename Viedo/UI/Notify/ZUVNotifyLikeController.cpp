#include "UI/Notify/ZUVNotifyLikeController.h"

#include <algorithm>

#include "UI/Notify/ZUVDbNotifyTool.h"
#include "UI/Notify/ZUVNotifyTool.h"

int64_t ZUVNotifyLikeController::getNewestRequestTsWithNotifySubType(int64_t subtype) {
    return newestRequestTs(ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(true, subtype));
}

Json ZUVNotifyLikeController::requestParameters() const {
    return {{"type", static_cast<int64_t>(ZUVNotifyKindLike)},
            {"time", getNewestRequestTsWithNotifySubType(ZUVNotifySubtypeLikedVideo)},
            {"ltmComment", getNewestRequestTsWithNotifySubType(ZUVNotifySubtypeLikedComment)}};
}

// The newest stored time itself, not cut to whole seconds, so a newest
// notice with a fraction of a second is not left out of the first page.
double ZUVNotifyLikeController::firstPageBound() const {
    return std::max(ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(true, 0),
                    static_cast<double>(getNewestRequestTsWithNotifySubType(0)));
}

bool ZUVNotifyLikeController::rowOpensVideo(const ZUVNotifyModel& notice) const {
    return notice.notify_subtype == ZUVNotifySubtypeLikedComment || notice.notify_subtype == ZUVNotifySubtypeLikedVideo;
}
