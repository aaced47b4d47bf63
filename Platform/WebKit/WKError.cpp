/*
 * Builds NSErrors in the two web view domains, with the description stored under
 * NSLocalizedDescriptionKey.
 */
#include "WKError.h"

#include "URLError.h"

namespace WKError {

std::shared_ptr<NSError> make(int64_t code, std::string description) {
    return NSError::create(WKErrorDomain, code, {{NSLocalizedDescriptionKey, Value(std::move(description))}});
}

// Unlike make(), this also records the failing address, as text; an empty one is stored too.
std::shared_ptr<NSError> makeWebKit(int64_t code, std::string description, const std::string& failingURL) {
    return NSError::create(WebKitErrorDomain, code,
                           {{NSLocalizedDescriptionKey, Value(std::move(description))},
                            {NSErrorFailingURLStringKey, Value(failingURL)}});
}

}  // namespace WKError
