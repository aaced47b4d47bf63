#pragma once
// One row of a plain settings-like list: an icon, a title and a text at
// the row's end.
#include <memory>
#include <string>

#include "NSObject.h"

class ZUVBasicItemModel : public NSObject {
public:
    static std::shared_ptr<ZUVBasicItemModel> create() { return createObject<ZUVBasicItemModel>(); }

    // Name of a bundle image shown at the row's start.
    std::string iconName;
    std::string itemTitle;
    std::string accessoryContent;
};
