#pragma once
// The comment page of the notification centre: comments on the user's
// videos (subtype 6) and replies to the user's comments (subtype 7). A row
// opens the video.
#include <memory>

#include "UI/Notify/ZUVNotifyListController.h"

class ZUVNotifyCommentController : public ZUVNotifyListController {
public:
    static constexpr const char* kPageCode = "A27";

    static std::shared_ptr<ZUVNotifyCommentController> create() { return createObject<ZUVNotifyCommentController>(); }

    int32_t notifyKind() const override { return ZUVNotifyKindComment; }
    const char* pageCode() const override { return kPageCode; }
    Json requestParameters() const override;
    double firstPageBound() const override;
    bool rowOpensVideo(const ZUVNotifyModel& notice) const override;

    // The newest request time of the stored comments.
    static int64_t getNewestRequestTs();
};
