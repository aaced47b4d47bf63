#pragma once
// The frame of a page that a script message came from: whether it is the
// page's main frame, and the security origin of its document when it sent
// the message (scheme, host and port; all empty for an opaque origin, such
// as a sandboxed frame or a data: document).
#include <optional>
#include <string>
#include <string_view>

#include "NSURL.h"

struct WKSecurityOrigin {
    std::string protocol;
    std::string host;
    // 0: the scheme's default port.
    int port = 0;
};

struct WKFrameInfo {
    bool isMainFrame = false;
    WKSecurityOrigin securityOrigin;

    // The origin as an address ("https://host:port"); none when opaque.
    std::optional<NSURL> originURL() const;
    // A frame whose document has the origin a page writes as
    // `location.origin` ("null" or anything unreadable: opaque).
    static WKFrameInfo withOrigin(std::string_view origin, bool isMainFrame);
};
