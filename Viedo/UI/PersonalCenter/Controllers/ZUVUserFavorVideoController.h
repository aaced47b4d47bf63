#pragma once
// The signed-in user's favourite videos. Only what openers hand it is here yet: the user and the delegate.
// The page itself comes with its own work and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVUserFavorVideoControllerDelegate.h"

class ZUVUserFavorVideoController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVUserFavorVideoController> create() { return createObject<ZUVUserFavorVideoController>(); }

    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<ZUVPersonInfo> person) { userInfo_ = std::move(person); }
    std::shared_ptr<ZUVUserFavorVideoControllerDelegate> collectDelegate() const { return delegate_.lock(); }
    void setCollectDelegate(std::weak_ptr<ZUVUserFavorVideoControllerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::weak_ptr<ZUVUserFavorVideoControllerDelegate> delegate_;
};
