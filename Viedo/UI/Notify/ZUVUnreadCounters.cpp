#include "UI/Notify/ZUVUnreadCounters.h"

#include "NSUserDefaults.h"

namespace {

constexpr const char* kUnreadLaunchKey = "launch";
constexpr const char* kUnreadFirstServerTimeKey = "firstTsServe";
constexpr const char* kUnreadLastPollTimeKey = "lastGetUnreadMsgCntTs";

}  // namespace

void SaveLastUnreadPollTime(double serverTime) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(serverTime, kUnreadLastPollTimeKey);
    defaults->synchronize();
}

double LastUnreadPollTime() { return NSUserDefaults::standardUserDefaults()->doubleForKey(kUnreadLastPollTimeKey); }

void RecordFirstServerTime(double serverTime) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kUnreadLaunchKey).is_null()) return;
    defaults->setObject("YES", kUnreadLaunchKey);
    defaults->setObject(serverTime, kUnreadFirstServerTimeKey);
    defaults->synchronize();
    SaveLastUnreadPollTime(serverTime);
}
