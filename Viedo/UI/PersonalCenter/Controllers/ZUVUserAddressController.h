#pragma once
// The prize delivery-address page. The page itself comes with the user
// centre's own work and shows nothing so far; openers only create and push
// it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVUserAddressController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVUserAddressController> create() { return createObject<ZUVUserAddressController>(); }
};
