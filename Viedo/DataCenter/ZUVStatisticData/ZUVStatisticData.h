#pragma once
// The analytics recorder and the device facts that requests and records
// carry.
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"

class ZUVStatisticData : public NSObject {
public:
    static std::shared_ptr<ZUVStatisticData> defaltStat();
    static std::shared_ptr<ZUVStatisticData> create() { return createObject<ZUVStatisticData>(); }

    // The system version text.
    static std::string getDeviceOS();
    // The bundle's short version string.
    static std::string getAppVersionCode();
    // The advertising identifier, upper-case UUID text.
    static std::string getIDFA();
    // The device id: the vendor identifier captured on first use and kept in
    // the keychain item whose generic attribute is "UUID", so it survives
    // reinstalls and is never missing from a request signature.
    static std::string getIDFV();

    // Records one event; a null `customDim` means no dimensions (an empty
    // object is sent as "{}").
    void trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                    const Json& customDim = nullptr);
    // The same with the page position and the route it was reached by.
    void trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                    const std::optional<std::string>& position, const std::optional<std::string>& route,
                    const Json& customDim);
};
