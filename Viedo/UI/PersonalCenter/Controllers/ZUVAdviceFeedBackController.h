#pragma once
// The feedback page. The page itself comes with the user centre's own work
// and shows nothing so far; the settings page only creates and pushes it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVAdviceFeedBackController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVAdviceFeedBackController> create() { return createObject<ZUVAdviceFeedBackController>(); }
};
