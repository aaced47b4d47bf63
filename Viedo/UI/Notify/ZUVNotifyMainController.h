#pragma once
// The notification centre. Only what openers hand it is here yet: the
// analytics route (ZUVBaseViewController::route). The page itself comes
// with the notification screens and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVNotifyMainController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVNotifyMainController> create() { return createObject<ZUVNotifyMainController>(); }
};
