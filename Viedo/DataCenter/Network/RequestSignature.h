#pragma once
// The signature every request to the API server carries: the Cookie header
// "reqkey=" followed by a JSON object that describes the device and the
// moment, with an MD5 checksum over the URL, the signing constant, those
// descriptions and (for a JSON POST) the body.
//
// These functions only compute; they know nothing of the HTTP client or of
// where the values come from, so the local API server checks a received
// request with the same code: it reads the cookie back with fromCookieHeader
// and compares `sum` with sum() over the path, query and body it received.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Json.h"

// The object behind "reqkey=". The texts are the values as read; the
// cookie sends a blank one as "" but the checksum signs it as it is.
struct RequestSignCookie {
    int64_t ts = 0;   // server time, whole seconds since 1970, cut toward zero
    int64_t cid = 0;  // client kind: 2 on a pad, else 0
    std::string osver;
    std::string idfa;  // sent, not signed
    std::string net;   // sent, not signed
    std::string mid;   // the device id
    std::string ver;   // the app version
    std::string sum;

    // The eight members; compact text with sorted keys once dumped.
    Json toJson() const;
    // Nullopt unless `value` is an object with the eight members.
    static std::optional<RequestSignCookie> fromJson(const Json& value);
};

namespace RequestSignature {

inline constexpr const char* kCookiePrefix = "reqkey=";

// What of a URL is signed: the text from the first "/qvapi" to the end
// (path and query as sent), or the whole text when it holds no "/qvapi".
std::string signedURLPart(std::string_view urlText);

// The signed text: URL part, constant, cid, version, system version, device
// id and ts, then the body for the POST form (`body` given; a GET or a
// multipart upload passes none).
std::string signedText(std::string_view urlText, std::string_view salt, const RequestSignCookie& fields,
                       const std::optional<std::string_view>& body);
// 32 lower-case hex digits: MD5 of the signed text.
std::string sum(std::string_view urlText, std::string_view salt, const RequestSignCookie& fields,
                const std::optional<std::string_view>& body);

// "reqkey=" and the cookie's JSON text.
std::string cookieHeaderValue(const RequestSignCookie& cookie);
// The cookie inside a Cookie header value (other cookies around it are
// skipped); nullopt when there is none or it does not read.
std::optional<RequestSignCookie> fromCookieHeader(std::string_view headerValue);

}  // namespace RequestSignature
