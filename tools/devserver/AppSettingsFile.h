#pragma once
// The settings file the run script hands the app (QUAVEL_SETTINGS): the
// server's own settings with every address of the local server moved to the
// port it actually got.
#include <string>

#include "Json.h"

class AppSettingsFile {
public:
    // `settings` with apiBaseProduction and apiBaseTest set to
    // webSiteBase + "/qvapi", webSiteBase to `webSiteBase`, and every other
    // text that began with the old web-site base (callback and partner
    // addresses on loopback) moved along; the server's storage key is left
    // out (the app has no use for it).
    static Json pointedAt(const Json& settings, const std::string& webSiteBase);
    // Written atomically, owner-only: it carries the development secrets.
    static bool write(const std::string& path, const Json& settings);
};
