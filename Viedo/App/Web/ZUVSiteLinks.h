#pragma once
// Links to pages of the app's own web site (the "webSiteBase" setting) that
// the app is opened with: each opens in the in-app web page on the main
// navigation controller. A link that arrives during the launch waits until
// the main screen first appears. Links elsewhere are not the app's to open
// (the social platforms' call-backs go to their own library).
//
// Main thread.
#include <memory>
#include <optional>

#include "NSObject.h"
#include "NSURL.h"

class ZUVSiteLinks : public NSObject {
public:
    static std::shared_ptr<ZUVSiteLinks> shared();
    static std::shared_ptr<ZUVSiteLinks> create() { return createObject<ZUVSiteLinks>(); }

    // Answers whether the link is one of the site's (opened now or later).
    bool openLink(const NSURL& url);
    // Opens the link that waited for the main screen, if any.
    void openPendingLink();

private:
    std::optional<NSURL> pending_;

    static bool open(const NSURL& url);
};
