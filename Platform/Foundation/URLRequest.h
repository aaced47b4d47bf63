#pragma once
// One request as a value: URL, method, header fields, body, time-out and
// cache rules. Builders make it, callers may add to it (a signature
// cookie), and the session sends it unchanged.
#include <cstdint>
#include <optional>
#include <string>

#include "HTTPBody.h"
#include "HTTPHeaders.h"
#include "NSURL.h"

enum class URLRequestCachePolicy : int64_t {
    UseProtocolCachePolicy = 0,  // load; the reply may be stored
    ReloadIgnoringLocalCacheData = 1,  // load; never answered from the cache
    ReturnCacheDataElseLoad = 2,  // a stored reply of any age, else load
    ReturnCacheDataDontLoad = 3,  // a stored reply, else fail without loading
};

struct URLRequest {
    // 60 s, as on the phone; a time-out of 0 or less means this default.
    static constexpr double kDefaultTimeoutInterval = 60;

    URLRequest() = default;
    explicit URLRequest(NSURL url,
                        URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval);

    NSURL url;
    std::string httpMethod = "GET";
    HTTPHeaders headers;
    HTTPBody body;
    // Seconds without progress after which the request fails with a
    // time-out, on the run loop's monotonic clock.
    double timeoutInterval = kDefaultTimeoutInterval;
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    // Whether a successful reply may go into the URL cache (GET only). The
    // caller decides, since only it knows which replies it will read back.
    bool allowsCacheStorage = false;
    // Keeps such a reply in the cache's memory only, never in its file: for
    // requests that carry a secret (a sign-in token) or get a person's own
    // data back.
    bool cacheStorageInMemoryOnly = false;

    // Replaces the field (one Cookie header, never a second one).
    void setValueForHTTPHeaderField(std::string value, std::string_view field) { headers.set(field, std::move(value)); }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const { return headers.value(field); }

    double effectiveTimeout() const { return timeoutInterval > 0 ? timeoutInterval : kDefaultTimeoutInterval; }
};
