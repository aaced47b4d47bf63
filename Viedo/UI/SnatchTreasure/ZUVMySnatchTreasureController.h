#pragma once
// The signed-in user's own snatch-treasure record. Only what openers hand
// it is here yet; the page itself comes with the snatch-treasure screens
// and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVMySnatchTreasureController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVMySnatchTreasureController> create() {
        return createObject<ZUVMySnatchTreasureController>();
    }

    // Pushed on its own (not a page of the lottery's main screen): the page
    // then titles itself and checks for a new win.
    bool isPush = false;
};
