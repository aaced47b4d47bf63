/*
 * Builds and reads the errors of URL loading. make and makeHTTPStatus put a kind's number into an
 * NSError of the URL domain, along with the failing URL and a text; kindOf, isKind and failingURL
 * take such an error apart again. A null error is accepted by the three readers, so callers can
 * pass on whatever a request gave them.
 */
#include "URLError.h"

#include "JsonBytes.h"

namespace {

const char* describe(URLErrorKind kind) {
    switch (kind) {
    case URLErrorKind::Cancelled: return "cancelled";
    case URLErrorKind::BadURL: return "unsupported URL text";
    case URLErrorKind::TimedOut: return "The request timed out.";
    case URLErrorKind::UnsupportedURL: return "unsupported URL";
    case URLErrorKind::CannotFindHost: return "A server with the specified hostname could not be found.";
    case URLErrorKind::CannotConnectToHost: return "Could not connect to the server.";
    case URLErrorKind::NetworkConnectionLost: return "The network connection was lost.";
    case URLErrorKind::TooManyRedirects: return "too many HTTP redirects";
    case URLErrorKind::ResourceUnavailable: return "The requested resource is not in the cache.";
    case URLErrorKind::NotConnectedToInternet: return "The Internet connection appears to be offline.";
    case URLErrorKind::HTTPStatus: return "Request failed: unacceptable status code.";
    case URLErrorKind::CannotParseResponse: return "The data couldn't be read because it isn't in the correct format.";
    case URLErrorKind::InsecureConnection: return "Plain HTTP is allowed only to this device; use HTTPS.";
    case URLErrorKind::SecureConnectionFailed: return "A TLS error occurred; a secure connection could not be made.";
    case URLErrorKind::ServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case URLErrorKind::CannotReadFile: return "A file of the request body could not be read.";
    case URLErrorKind::DataLengthExceedsMaximum: return "The reply is too large.";
    case URLErrorKind::CannotCreateFile: return "The downloaded file could not be saved.";
    // With no default case, a compiler that checks enum switches can point out a kind added
    // without a text. Unknown, and a number outside the enum, leave the switch for the general
    // text below.
    case URLErrorKind::Unknown: break;
    }
    return "An unknown error occurred.";
}

}  // namespace

namespace URLError {

std::shared_ptr<NSError> make(URLErrorKind kind, const std::string& failingURL, std::string description) {
    // A caller's own description wins; the kind's fixed text fills in only for an empty one.
    if (description.empty()) description = describe(kind);
    return NSError::create(NSURLErrorDomain, static_cast<int64_t>(kind),
                           {{NSErrorFailingURLStringKey, Value(failingURL)},
                            {NSLocalizedDescriptionKey, Value(std::move(description))}});
}

// The status goes in twice, as text for people and as a number for code, so 404 reads
// "unacceptable status code 404." and is also stored under URLErrorStatusCodeKey. The body is
// wrapped by JsonBytes because it is bytes, not necessarily text.
std::shared_ptr<NSError> makeHTTPStatus(int64_t statusCode, const std::string& failingURL, std::string replyBody) {
    return NSError::create(
        NSURLErrorDomain, static_cast<int64_t>(URLErrorKind::HTTPStatus),
        {{NSErrorFailingURLStringKey, Value(failingURL)},
         {NSLocalizedDescriptionKey,
          Value("Request failed: unacceptable status code " + std::to_string(statusCode) + ".")},
         {URLErrorStatusCodeKey, Value(statusCode)},
         {URLErrorReplyBodyKey, Value(JsonBytes::fromBytes(replyBody))}});
}

// The domain is compared first because another domain may use the same numbers. The cast accepts a
// code that has no enumerator, so a switch over the result needs a way out for unlisted values.
std::optional<URLErrorKind> kindOf(const std::shared_ptr<NSError>& error) {
    if (!error || error->domain() != NSURLErrorDomain) return std::nullopt;
    return static_cast<URLErrorKind>(error->code());
}

bool isKind(const std::shared_ptr<NSError>& error, URLErrorKind kind) {
    // An empty optional equals no kind, so a null error or one of another domain gives false, even
    // for Unknown.
    return kindOf(error) == kind;
}

std::string failingURL(const std::shared_ptr<NSError>& error) {
    return error ? error->userInfoText(NSErrorFailingURLStringKey) : "";
}

}  // namespace URLError
