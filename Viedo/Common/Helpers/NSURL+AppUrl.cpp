#include "Common/Helpers/NSURL+AppUrl.h"

#include <string_view>

#include "Common/Helpers/NSString+AppPath.h"

namespace NSURL_AppUrl {

NSURL appUrl(const NSURL& url) {
    auto path = NSString_AppPath::rebasedPath(url.absoluteString());
    return path ? NSURL::fileURLWithPath(*path) : url;
}

std::string safePathWithoutProtocol(const NSURL& url) {
    constexpr std::string_view kFileScheme = "file://";
    const std::string& text = url.absoluteString();
    std::size_t found = text.find(kFileScheme);
    return found == std::string::npos ? text : text.substr(found + kFileScheme.size());
}

}  // namespace NSURL_AppUrl
