#pragma once
// The router between screens. Only the operations the launch and the
// winning notice call are here yet; they log and open nothing.
#include <memory>

#include "NSObject.h"

class ZUVJumpTool : public NSObject {
public:
    static std::shared_ptr<ZUVJumpTool> shareInstance();
    static std::shared_ptr<ZUVJumpTool> create() { return createObject<ZUVJumpTool>(); }

    // The delivery-address page.
    void jumpToUserAddressView();
};
