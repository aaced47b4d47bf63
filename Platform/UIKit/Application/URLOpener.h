#pragma once
// Where the application sends URLs it opens outside itself (the store, the
// settings, a phone call, another app). On this machine nothing else is
// installed: the opener answers for the schemes it is told it can open and
// records every URL it opened, which tests read. The desktop shell may add
// a handler that really opens web pages.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "NSURL.h"

// The app's own settings page.
inline constexpr const char* UIApplicationOpenSettingsURLString = "app-settings:";

class URLOpener {
public:
    using Handler = std::function<void(const NSURL& url)>;

    // Web pages, mail, phone and text messages, the store and the app's own
    // settings open; other apps' schemes do not until a test says so.
    URLOpener();

    bool canOpenURL(const NSURL& url) const;
    // False, and nothing recorded, for a URL that cannot open.
    bool openURL(const NSURL& url);
    // What was opened, oldest first.
    const std::vector<std::string>& openedURLs() const { return opened_; }

    void setSchemeOpenable(const std::string& scheme, bool openable);
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    std::set<std::string> schemes_;
    std::vector<std::string> opened_;
    Handler handler_;
};
