#pragma once
// What a web view's pages may do: the smallest font size shown, whether
// scripts run, and whether a script may open a window without a tap.
// Read when a web view is created; later changes reach only new views.
#include <memory>

#include "NSObject.h"

class WKPreferences : public NSObject {
public:
    static std::shared_ptr<WKPreferences> create() { return createObject<WKPreferences>(); }

    // In points; 0 leaves the engine's own minimum.
    double minimumFontSize = 0;
    bool javaScriptEnabled = true;
    bool javaScriptCanOpenWindowsAutomatically = false;
};
