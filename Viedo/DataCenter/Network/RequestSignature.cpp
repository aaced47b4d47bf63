/*
 * Computes the signature of a request, and writes and reads the cookie that carries it. signedText
 * joins the URL part, the salt, some cookie fields and the body, and sum hashes that text with
 * MD5. sum only returns its result, so the cookie's own sum member must be set before
 * cookieHeaderValue writes the cookie as JSON behind its prefix. fromCookieHeader goes the other
 * way, from a header back to the fields.
 */
#include "DataCenter/Network/RequestSignature.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "Digest.h"
#include "JsonParsing.h"
#include "JsonValue.h"

namespace {

constexpr const char* kSignedPathMark = "/qvapi";

// The end of the JSON object that starts at `text[0]`, past its closing
// brace; npos when it does not close.
std::size_t endOfObject(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and a
            // brace after it is still not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            // Counting the depth finds the matching brace: {"a":{}} goes 1, 2, 1, 0 and ends at 8,
            // the length of the whole text.
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

Json RequestSignCookie::toJson() const {
    return {
        {"ts", ts},
        {"cid", cid},
        {"osver", NSNull_m::replaceNull(osver, "")},
        {"idfa", NSNull_m::replaceNull(idfa, "")},
        {"net", NSNull_m::replaceNull(net, "")},
        {"mid", NSNull_m::replaceNull(mid, "")},
        {"ver", NSNull_m::replaceNull(ver, "")},
        {"sum", sum},
    };
}

std::optional<RequestSignCookie> RequestSignCookie::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    // The lookups below need every key to be there, since [] with an absent key is undefined on a
    // const object. Only presence is tested; the values are converted by JsonValue whatever their
    // type.
    for (const char* key : {"ts", "cid", "osver", "idfa", "net", "mid", "ver", "sum"})
        if (!value.contains(key)) return std::nullopt;
    RequestSignCookie cookie;
    cookie.ts = JsonValue::integerValue(value["ts"]);
    cookie.cid = JsonValue::integerValue(value["cid"]);
    cookie.osver = JsonValue::stringValue(value["osver"]);
    cookie.idfa = JsonValue::stringValue(value["idfa"]);
    cookie.net = JsonValue::stringValue(value["net"]);
    cookie.mid = JsonValue::stringValue(value["mid"]);
    cookie.ver = JsonValue::stringValue(value["ver"]);
    cookie.sum = JsonValue::stringValue(value["sum"]);
    return cookie;
}

namespace RequestSignature {

std::string signedURLPart(std::string_view urlText) {
    // Cuts at the first mark, so scheme and host stay out of the signature; a URL without the mark
    // is signed whole.
    auto mark = urlText.find(kSignedPathMark);
    if (mark == std::string_view::npos) return std::string(urlText);
    return std::string(urlText.substr(mark));
}

std::string signedText(std::string_view urlText, std::string_view salt, const RequestSignCookie& fields,
                       const std::optional<std::string_view>& body) {
    // The order is part of the signature, and the parts follow each other without a separator: cid
    // 12 and ver "3.1" add "123.1". Any change here gives a different sum for the same request.
    std::string text = signedURLPart(urlText);
    text += salt;
    text += std::to_string(fields.cid);
    text += fields.ver;
    text += fields.osver;
    text += fields.mid;
    text += std::to_string(fields.ts);
    // An absent body and an empty one give the same text.
    if (body) text += *body;
    return text;
}

std::string sum(std::string_view urlText, std::string_view salt, const RequestSignCookie& fields,
                const std::optional<std::string_view>& body) {
    return Digest::md5Hex(signedText(urlText, salt, fields, body));
}

std::string cookieHeaderValue(const RequestSignCookie& cookie) {
    // An indent of -1 keeps the JSON on one line, as a header value must be. The replace handler
    // swaps invalid UTF-8 for a replacement character, where dump would otherwise throw.
    return kCookiePrefix + cookie.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RequestSignCookie> fromCookieHeader(std::string_view headerValue) {
    std::size_t start = 0;
    for (;;) {
        auto found = headerValue.find(kCookiePrefix, start);
        if (found == std::string_view::npos) return std::nullopt;
        // Only a cookie name standing at the start or after "; " counts.
        bool atBoundary = found == 0 || headerValue[found - 1] == ' ' || headerValue[found - 1] == ';';
        // Moved past the match before the boundary is judged, so a match inside another cookie's
        // name is not found again and the loop ends.
        start = found + std::string_view(kCookiePrefix).size();
        if (atBoundary) break;
    }
    std::string_view rest = headerValue.substr(start);
    // The value ends at the object's own closing brace and not at the next ";", which may also
    // occur inside a JSON string. Cookies that follow are left out of the parse.
    std::size_t end = endOfObject(rest);
    // The empty test must precede front(), which is undefined on an empty view.
    if (rest.empty() || rest.front() != '{' || end == std::string_view::npos) return std::nullopt;
    return RequestSignCookie::fromJson(JsonParsing::parse(rest.substr(0, end)));
}

}  // namespace RequestSignature
