#pragma once
// The like page of the notification centre: likes of the user's videos
// (subtype 2) and comments (subtype 1). A row opens the video, whose play
// screen gets the row's route; the end of the list shows 0.5 s late.
#include <memory>

#include "UI/Notify/ZUVNotifyListController.h"

class ZUVNotifyLikeController : public ZUVNotifyListController {
public:
    static constexpr const char* kPageCode = "A22";
    static constexpr double kNoMoreDataDelay = 0.5;

    static std::shared_ptr<ZUVNotifyLikeController> create() { return createObject<ZUVNotifyLikeController>(); }

    int32_t notifyKind() const override { return ZUVNotifyKindLike; }
    const char* pageCode() const override { return kPageCode; }
    Json requestParameters() const override;
    double firstPageBound() const override;
    double noMoreDataDelay() const override { return kNoMoreDataDelay; }
    bool rowOpensVideo(const ZUVNotifyModel& notice) const override;
    bool routesPlayScreen() const override { return true; }

    // The newest request time of the stored likes of `subtype` (0: any).
    static int64_t getNewestRequestTsWithNotifySubType(int64_t subtype);
};
