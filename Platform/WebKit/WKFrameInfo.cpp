/*
 * Converts between a frame's security origin and its address form, treating a missing protocol or
 * host as opaque.
 */
#include "WKFrameInfo.h"

std::optional<NSURL> WKFrameInfo::originURL() const {
    if (securityOrigin.protocol.empty() || securityOrigin.host.empty()) return std::nullopt;
    const std::string& host = securityOrigin.host;
    // A host with a colon is an IPv6 address: "::1" is written "[::1]", so that its colons are not
    // read as a port separator.
    std::string text = securityOrigin.protocol + "://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host);
    if (securityOrigin.port > 0) text += ":" + std::to_string(securityOrigin.port);
    return NSURL::URLWithString(text);
}

WKFrameInfo WKFrameInfo::withOrigin(std::string_view origin, bool isMainFrame) {
    WKFrameInfo frame;
    frame.isMainFrame = isMainFrame;
    auto url = NSURL::URLWithString(std::string(origin));
    // The frame returned here keeps isMainFrame but has an empty origin.
    if (!url || url->host().empty()) return frame;
    frame.securityOrigin = {url->scheme(), url->host(), url->port().value_or(0)};
    return frame;
}
