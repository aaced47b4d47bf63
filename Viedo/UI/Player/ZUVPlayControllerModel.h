#pragma once
// The play screen's companion: a flag asking for a table reload at the
// screen's next appearance (set while the screen is covered).
#include <memory>

#include "NSObject.h"

class ZUVPlayControllerModel : public NSObject {
public:
    static std::shared_ptr<ZUVPlayControllerModel> create() { return createObject<ZUVPlayControllerModel>(); }

    bool needReloadData = false;
};
