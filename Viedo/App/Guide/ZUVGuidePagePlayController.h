#pragma once
// The guide-video screen. Until it is built it is an empty screen that
// nothing opens (ZUVGuidePage never asks for it).
#include <memory>

#include "UIViewController.h"

class ZUVGuidePagePlayController : public UIViewController {
public:
    static std::shared_ptr<ZUVGuidePagePlayController> create() {
        return createObject<ZUVGuidePagePlayController>();
    }
};
