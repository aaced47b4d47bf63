/*
 * Checks a URL's scheme against a set of lower-case schemes, records each URL it opens, then
 * passes it to the handler if one is set.
 */
#include "URLOpener.h"

#include <algorithm>
#include <cctype>

namespace {

// Schemes set or asked about later pass through here, so "HTTP" finds "http". std::tolower needs
// the unsigned char.
std::string lowerCaseScheme(std::string scheme) {
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

URLOpener::URLOpener()
    : schemes_{"http", "https", "mailto", "tel", "sms", "itms", "itms-apps", "itms-appss", "app-settings"} {}

bool URLOpener::canOpenURL(const NSURL& url) const {
    return schemes_.count(lowerCaseScheme(url.scheme())) > 0;
}

bool URLOpener::openURL(const NSURL& url) {
    if (!canOpenURL(url)) return false;
    opened_.push_back(url.absoluteString());
    if (handler_) handler_(url);
    return true;
}

void URLOpener::setSchemeOpenable(const std::string& scheme, bool openable) {
    if (openable) schemes_.insert(lowerCaseScheme(scheme));
    else schemes_.erase(lowerCaseScheme(scheme));
}
