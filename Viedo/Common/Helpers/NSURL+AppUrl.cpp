/*
 * Turns the outcome of NSString_AppPath::rebase on a URL's text into a URL, and strips the file
 * scheme from such a text.
 */
#include "Common/Helpers/NSURL+AppUrl.h"

#include <string_view>

#include "Common/Helpers/NSString+AppPath.h"

namespace NSURL_AppUrl {

std::optional<NSURL> appUrl(const NSURL& url) {
    using NSString_AppPath::Rebased;
    Rebased rebased = NSString_AppPath::rebase(url.absoluteString());
    switch (rebased.outcome) {
        case Rebased::Unchanged: return url;
        // A moved path comes back with its percent escapes removed, so it is treated as a file
        // path here, not parsed as URL text.
        case Rebased::Moved: return NSURL::fileURLWithPath(rebased.path);
        case Rebased::Refused: return std::nullopt;
    }
    return std::nullopt;
}

std::string safePathWithoutProtocol(const NSURL& url) {
    constexpr std::string_view kFileScheme = "file://";
    const std::string& text = url.absoluteString();
    std::size_t found = text.find(kFileScheme);
    return found == std::string::npos ? text : text.substr(found + kFileScheme.size());
}

}  // namespace NSURL_AppUrl
