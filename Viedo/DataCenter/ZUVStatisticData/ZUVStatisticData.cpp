#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"

#include <mutex>

#include "DataCenter/Helpers/NSString+Extension.h"
#include "DeviceFacts.h"
#include "Keychain.h"
#include "Log.h"
#include "SingletonRegistry.h"

std::shared_ptr<ZUVStatisticData> ZUVStatisticData::defaltStat() {
    return SingletonRegistry::shared<ZUVStatisticData>();
}

std::string ZUVStatisticData::getDeviceOS() { return DeviceFacts::shared()->systemVersion(); }

std::string ZUVStatisticData::getAppVersionCode() { return NSString_Extension::appVersion(); }

std::string ZUVStatisticData::getIDFA() { return DeviceFacts::shared()->advertisingIdentifier(); }

std::string ZUVStatisticData::getIDFV() {
    // One reader at a time, so two first uses cannot store two ids.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto keychain = Keychain::sharedKeychain();
    const auto item = Keychain::deviceIdentifierItem();
    Json stored = keychain->propertyListValue(item);
    if (stored.is_string() && !stored.get<std::string>().empty()) return stored.get<std::string>();
    std::string identifier = DeviceFacts::shared()->vendorIdentifier();
    if (!keychain->setPropertyListValue(item, identifier))
        Log::error("the device id could not be kept in the keychain");
    return identifier;
}

void ZUVStatisticData::trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                                  const Json& customDim) {
    trackEvent(event, value, std::nullopt, std::nullopt, customDim);
}

void ZUVStatisticData::trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                                  const std::optional<std::string>& position, const std::optional<std::string>& route,
                                  const Json& customDim) {
    // The event record and its send to the statistics endpoint are not
    // built yet; until then the event only reaches the debug log.
    Log::debug("analytics event {} value {} position {} route {} dimensions {}", event.value_or("-"),
               value.value_or("-"), position.value_or("-"), route.value_or("-"),
               customDim.is_null() ? "-" : customDim.dump(-1, ' ', false, Json::error_handler_t::replace));
}
