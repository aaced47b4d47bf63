#pragma once
// A person's snatch page (snatch, reward and win records). Only what
// openers hand it is here yet: the person. The page itself comes with the
// lottery's screens and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

class ZUVSnatchTreaureUserController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVSnatchTreaureUserController> create() {
        return createObject<ZUVSnatchTreaureUserController>();
    }

    const std::shared_ptr<ZUVPrizeWinner>& snatchUserInfo() const { return snatchUserInfo_; }
    void setSnatchUserInfo(std::shared_ptr<ZUVPrizeWinner> person) { snatchUserInfo_ = std::move(person); }

private:
    std::shared_ptr<ZUVPrizeWinner> snatchUserInfo_;
};
