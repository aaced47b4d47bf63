#pragma once
// The play screen of one video. Only what openers hand it is here yet: the
// video and the analytics route (ZUVBaseViewController::route). The screen
// itself comes with the play screen's own work and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVViedoInfo;

class ZUVPlayController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVPlayController> create() { return createObject<ZUVPlayController>(); }

    // The video to play: a whole record, or one holding only its id (the
    // screen loads the rest itself).
    void setInfoViedo(std::shared_ptr<ZUVViedoInfo> video) { infoViedo_ = std::move(video); }
    const std::shared_ptr<ZUVViedoInfo>& infoViedo() const { return infoViedo_; }

private:
    std::shared_ptr<ZUVViedoInfo> infoViedo_;
};
