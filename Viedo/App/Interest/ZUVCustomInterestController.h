#pragma once
// The interest onboarding screen. Until it is built it is an empty screen
// that nothing opens (ZUVCustomInterestModel never asks for it); it keeps
// the splash ad it is handed.
#include <memory>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "UIViewController.h"

class ZUVCustomInterestController : public UIViewController {
public:
    static std::shared_ptr<ZUVCustomInterestController> create() {
        return createObject<ZUVCustomInterestController>();
    }

    void setAdInfo(std::shared_ptr<ZUVLaunchAdInfo> adInfo) { adInfo_ = std::move(adInfo); }
    const std::shared_ptr<ZUVLaunchAdInfo>& adInfo() const { return adInfo_; }

private:
    std::shared_ptr<ZUVLaunchAdInfo> adInfo_;
};
