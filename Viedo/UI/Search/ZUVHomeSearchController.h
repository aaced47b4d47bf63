#pragma once
// The search page over videos, users and live anchors. Only what openers
// hand it is here yet (create, the analytics route, then a push); the page
// itself comes with the search screens and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVHomeSearchController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVHomeSearchController> create() { return createObject<ZUVHomeSearchController>(); }
};
