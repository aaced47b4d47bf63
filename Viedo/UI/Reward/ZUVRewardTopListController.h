#pragma once
// The reward ranking page of one video. Only what openers hand it is here
// yet: the video. The page itself comes with the rewards' own work and
// shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVViedoInfo;

class ZUVRewardTopListController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVRewardTopListController> create() { return createObject<ZUVRewardTopListController>(); }

    void setVideoInfo(std::shared_ptr<ZUVViedoInfo> video) { videoInfo_ = std::move(video); }
    const std::shared_ptr<ZUVViedoInfo>& videoInfo() const { return videoInfo_; }

private:
    std::shared_ptr<ZUVViedoInfo> videoInfo_;
};
