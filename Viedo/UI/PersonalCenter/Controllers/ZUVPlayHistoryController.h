#pragma once
// The play history. The page itself comes with its own work and shows
// nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVPlayHistoryController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVPlayHistoryController> create() { return createObject<ZUVPlayHistoryController>(); }
};
