/*
 * Answers which API server this run talks to and what network the device is on. The base address
 * follows from the app version alone and is held by one object in the singleton registry; the
 * server type kept in the user defaults is a separate value that the choice doesn't read.
 */
#include "DataCenter/Network/ZUVNetUrlConfig.h"

#include "DataCenter/Helpers/NSString+Extension.h"
#include "DeviceFacts.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"
#include "Reachability.h"
#include "Settings.h"
#include "SingletonRegistry.h"

namespace {

// The base address of this run, chosen on first use.
struct ApiBaseAddress {
    static std::shared_ptr<ApiBaseAddress> create() {
        auto made = std::make_shared<ApiBaseAddress>();
        const char* key = ZUVNetUrlConfig::versionSelectsTestServer(NSString_Extension::appVersion())
                              ? SettingsKey::apiBaseTest
                              : SettingsKey::apiBaseProduction;
        // Read once into the object, so a setting changed later has no effect while this object
        // stays registered.
        made->text = Settings::sharedSettings()->secret(key);
        return made;
    }
    std::string text;
};

}  // namespace

std::string ZUVNetUrlConfig::addressServer() { return SingletonRegistry::shared<ApiBaseAddress>()->text; }

bool ZUVNetUrlConfig::versionSelectsTestServer(const std::string& appVersion) {
    auto dot = appVersion.rfind('.');
    std::string last = dot == std::string::npos ? appVersion : appVersion.substr(dot + 1);
    // "2.1.3" gives "3", remainder 1, so the test server; "2.10" gives "10", remainder 0, so
    // production. A version without a dot is read whole. Comparing with 0 also covers negative odd
    // numbers, whose remainder is -1.
    return JsonValue::integerFromText(last) % 2 != 0;
}

std::string ZUVNetUrlConfig::currentNetConnect() {
    auto reachability = Reachability::sharedReachability();
    if (reachability->currentStatus() == ReachabilityStatusViaWiFi) return "wifi";
    switch (reachability->cellularGeneration()) {
        case ReachabilityCellular4G: return "4G";
        case ReachabilityCellular3G: return "3G";
        default: return "2G";
    }
}

std::optional<std::string> ZUVNetUrlConfig::getWifiName() { return DeviceFacts::shared()->wifiName(); }

void ZUVNetUrlConfig::setServerType(uint64_t type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Json(type), kServerTypeKey);
    defaults->synchronize();
}

uint64_t ZUVNetUrlConfig::typeCurrent() {
    return static_cast<uint64_t>(NSUserDefaults::standardUserDefaults()->integerForKey(kServerTypeKey));
}
