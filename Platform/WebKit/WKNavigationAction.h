#pragma once
// What asks a web view to navigate, as its navigation delegate sees it
// before allowing or cancelling it: the request (URL and method), how it
// came about, whether a person's tap or key started it, and whether it
// would open in a new window (a link with a target, a script's
// window.open: such a navigation never opens one, whatever the answer).
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "URLRequest.h"

enum WKNavigationType : int64_t {
    WKNavigationTypeLinkActivated = 0,
    WKNavigationTypeFormSubmitted = 1,
    WKNavigationTypeBackForward = 2,
    WKNavigationTypeReload = 3,
    WKNavigationTypeFormResubmitted = 4,
    WKNavigationTypeOther = -1,
};

enum WKNavigationActionPolicy : int64_t {
    WKNavigationActionPolicyCancel = 0,
    WKNavigationActionPolicyAllow = 1,
};

class WKNavigationAction : public NSObject {
public:
    static std::shared_ptr<WKNavigationAction> create() { return createObject<WKNavigationAction>(); }

    URLRequest request;
    WKNavigationType navigationType = WKNavigationTypeOther;
    bool userGesture = false;
    bool targetsNewWindow = false;
};
