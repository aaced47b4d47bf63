/*
 * The check and the setter share one key: once setAppGuidePage() has written the running version's
 * text, showAppGuidePage() answers false until that text changes, provided the server switch lets
 * the comparison happen at all.
 */
#include "App/Guide/ZUVGuidePage.h"

#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "NSUserDefaults.h"

bool ZUVGuidePage::showAppGuidePage() {
    if (!ZUVDataManager::sharedDataManager()->showWelcome()) return false;
    auto shownVersion = NSUserDefaults::standardUserDefaults()->stringForKey(kShownVersionKey);
    return shownVersion != NSString_Extension::appVersion();
}

void ZUVGuidePage::setAppGuidePage() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(NSString_Extension::appVersion(), kShownVersionKey);
    defaults->synchronize();
}
