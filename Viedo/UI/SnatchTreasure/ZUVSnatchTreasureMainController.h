#pragma once
// The snatch pop-up's content: the lottery's running issues and the
// user's own, on two pages. The pages come with the snatch-treasure
// screens; until then this is an empty screen of the size its opener
// gives it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVSnatchTreasureMainController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVSnatchTreasureMainController> create() {
        return createObject<ZUVSnatchTreasureMainController>();
    }

    // It draws its own bar with the two page tabs.
    bool customNavigationBar() const override { return true; }
};
