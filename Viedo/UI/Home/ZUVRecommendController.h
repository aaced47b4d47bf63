#pragma once
// The recommend page of the home tab. The feed comes later; for now the
// page only keeps the mark a push message leaves on it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVRecommendController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVRecommendController> create() { return createObject<ZUVRecommendController>(); }

    // The app was opened on a push message's page over this one: no
    // autoplay until the page shows again, and the data centre learns the
    // page is not on show.
    void hasGotoPushController();
    bool isGotoPushController() const { return gotoPushController_; }

private:
    bool gotoPushController_ = false;
};
