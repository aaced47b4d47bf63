#pragma once
// The lottery's pictures come from the web only: any other address is none.
#include <optional>
#include <string>

#include "NSURL.h"

inline std::optional<NSURL> ZUVSnatchPictureURL(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    if (!url || !(url->isHTTP() || url->isHTTPS())) return std::nullopt;
    return url;
}
