#include "App/Router/ZUVJumpTool.h"

#include "Log.h"
#include "SingletonRegistry.h"

std::shared_ptr<ZUVJumpTool> ZUVJumpTool::shareInstance() {
    return SingletonRegistry::shared<ZUVJumpTool>();
}

void ZUVJumpTool::jumpToUserAddressView() {
    Log::debug("router not built yet: the delivery-address page is not opened");
}
