#pragma once
// Another user's centre. Only what openers hand it is here yet: the person
// and the analytics route (ZUVBaseViewController::route). The page itself
// comes with the user centre's own work and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVPersonInfo;

class ZUVOtherCenterController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVOtherCenterController> create() { return createObject<ZUVOtherCenterController>(); }

    // The person; its uid is what the page loads by.
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
};
