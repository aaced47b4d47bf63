/*
 * Decides at launch whether the interest onboarding opens, from two stored defaults and the state
 * of the user, and later records that it was shown. The two keys work as a pair: recording a new
 * version also clears the shown mark, so each version starts afresh.
 */
#include "App/Interest/ZUVCustomInterestModel.h"

#include <optional>
#include <string>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"
#include "Reachability.h"

bool ZUVCustomInterestModel::showCustomInterest() {
    std::string version = NSString_Extension::appVersion();
    if (NSNull_m::isNull(version)) return false;
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::optional<std::string> stored = defaults->stringForKey(kVersionKey);
    if (NSNull_m::isNull(stored) || *stored != version) {
        // The first launch of a version only records it.
        defaults->setObject(version, kVersionKey);
        defaults->setBool(false, kShowedKey);
        defaults->synchronize();
        return false;
    }
    if (defaults->boolForKey(kShowedKey)) return false;
    auto myself = ZUVPersonInfo::getMyself();
    if (!myself || myself->uid == 0) return false;
    auto manager = ZUVDataManager::sharedDataManager();
    // After a failed configuration request the gender below can't be relied on, so the user isn't
    // asked. The shown mark stays unset here, and a later launch of the same version can still
    // ask.
    if (manager->isFailedForGetAppConfigInfo) return false;
    // Only users whose gender the server does not know are asked.
    if (JsonValue::integerValue(JsonValue::member(manager->versionInfo(), "gender")) != 0) return false;
    return Reachability::sharedReachability()->isReachable();
}

void ZUVCustomInterestModel::configCustomInterestShow() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, kShowedKey);
    defaults->synchronize();
}
