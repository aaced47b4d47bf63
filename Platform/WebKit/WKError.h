#pragma once
// Errors of web views: script evaluation and the engine itself use the
// WKErrorDomain codes; a page load the engine stopped on its own (a
// navigation replaced by another kind of content, say) uses the
// WebKitErrorDomain code; network failures of a load are URL errors
// (URLError.h).
#include <cstdint>
#include <memory>
#include <string>

#include "NSError.h"

inline constexpr const char* WKErrorDomain = "WKErrorDomain";
inline constexpr const char* WebKitErrorDomain = "WebKitErrorDomain";

enum WKErrorCode : int64_t {
    WKErrorUnknown = 1,
    WKErrorWebContentProcessTerminated = 2,
    WKErrorWebViewInvalidated = 3,
    WKErrorJavaScriptExceptionOccurred = 4,
    WKErrorJavaScriptResultTypeIsUnsupported = 5,
};

inline constexpr int64_t WebKitErrorFrameLoadInterruptedByPolicyChange = 102;

namespace WKError {

std::shared_ptr<NSError> make(int64_t code, std::string description);
std::shared_ptr<NSError> makeWebKit(int64_t code, std::string description, const std::string& failingURL);

}  // namespace WKError
