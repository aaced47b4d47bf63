#pragma once
// Where the API server is and how the device reaches it.
//
// The API base address ("<scheme>://<host>/qvapi", no "/" at the end) comes
// from the settings: the test server's (apiBaseTest) when the last component
// of the app version is odd, the production server's (apiBaseProduction)
// when it is even or not a number. The choice is made on first use and kept
// for the run.
#include <cstdint>
#include <optional>
#include <string>

#include "NSObject.h"

class ZUVNetUrlConfig : public NSObject {
public:
    // The user default the main tab bar's server switch writes.
    static constexpr const char* kServerTypeKey = "_type_ServerType";

    static std::string addressServer();
    // Whether an app version selects the test server (its last component,
    // read as an integer, is odd).
    static bool versionSelectsTestServer(const std::string& appVersion);

    // "wifi", "4G", "3G" or "2G" (anything else, not reachable included).
    static std::string currentNetConnect();
    // The SSID of the current Wi-Fi network, if the device reports one.
    static std::optional<std::string> getWifiName();

    static void setServerType(uint64_t type);
    // 0 when nothing is stored.
    static uint64_t typeCurrent();
};
