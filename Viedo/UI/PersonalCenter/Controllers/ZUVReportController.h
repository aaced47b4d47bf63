#pragma once
// The report page for a video. Only what openers hand it is here yet: the
// video's id. The page itself (reasons, text, the request) comes with the
// user centre's own work and shows nothing so far.
#include <cstdint>
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVReportController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVReportController> create() { return createObject<ZUVReportController>(); }

    void setVidReport(int64_t vid) { vidReport_ = vid; }
    int64_t vidReport() const { return vidReport_; }

private:
    int64_t vidReport_ = 0;
};
