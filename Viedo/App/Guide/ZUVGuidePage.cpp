#include "App/Guide/ZUVGuidePage.h"

#include "Log.h"

bool ZUVGuidePage::showAppGuidePage() {
    Log::debug("guide video not built yet: not shown");
    return false;
}
