#pragma once
// One navigation of a web view, from its provisional start to its finish or
// failure: the navigation delegate's calls about it carry the same object,
// and loadRequest answers it.
#include <memory>

#include "NSObject.h"

class WKNavigation : public NSObject {
public:
    static std::shared_ptr<WKNavigation> create() { return createObject<WKNavigation>(); }
};

using WKNavigationPtr = std::shared_ptr<WKNavigation>;
