#pragma once
// Errors of URL loading. Each kind's code is the number the phone's URL
// loading uses for it, because callers compare codes (-1009 is "not
// connected to the internet" to the screens) and report them. Every URL
// error carries the failing URL's text under NSErrorFailingURLStringKey.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSError.h"

inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* NSErrorFailingURLStringKey = "NSErrorFailingURLStringKey";
// HTTP status errors: the status code (number) and the reply body (bytes,
// see JsonBytes).
inline constexpr const char* URLErrorStatusCodeKey = "URLErrorStatusCode";
inline constexpr const char* URLErrorReplyBodyKey = "URLErrorReplyBody";

enum class URLErrorKind : int64_t {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,  // refused, or no stub answers
    NetworkConnectionLost = -1005,  // the connection was cut mid-reply
    TooManyRedirects = -1007,
    ResourceUnavailable = -1008,  // a cache-only request found nothing
    NotConnectedToInternet = -1009,  // no network
    HTTPStatus = -1011,  // a status the reply reader does not accept
    CannotParseResponse = -1017,  // an unreadable reply
    InsecureConnection = -1022,  // plain HTTP to a host that is not loopback
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
    CannotReadFile = -1100,  // a body file part that cannot be read
    DataLengthExceedsMaximum = -1103,  // a reply body too large to hold in memory
    CannotCreateFile = -3000,  // a download that cannot be written or moved
};

namespace URLError {

std::shared_ptr<NSError> make(URLErrorKind kind, const std::string& failingURL, std::string description = {});
// An HTTP status error, keeping the status and the reply body.
std::shared_ptr<NSError> makeHTTPStatus(int64_t statusCode, const std::string& failingURL, std::string replyBody);

// The kind of a URL-loading error; null for other domains and for no error.
std::optional<URLErrorKind> kindOf(const std::shared_ptr<NSError>& error);
bool isKind(const std::shared_ptr<NSError>& error, URLErrorKind kind);
std::string failingURL(const std::shared_ptr<NSError>& error);

}  // namespace URLError
