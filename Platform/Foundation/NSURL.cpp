#include "NSURL.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "ASCIICase.h"
#include "PercentEscaping.h"

namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Printable ASCII but space and " < > \ ^ ` { | }: looked up per byte, as
// every request's URL passes through here.
constexpr std::array<bool, 256> kMayStandInURL = [] {
    std::array<bool, 256> table{};
    for (int c = 0x21; c < 0x7F; ++c) table[c] = true;
    for (unsigned char c : std::string_view("\"<>\\^`{|}")) table[c] = false;
    return table;
}();

bool mayStandInURL(unsigned char c) {
    return kMayStandInURL[c];
}

// Characters and escapes alone; where "#" and brackets may stand is checked
// while the parts are split.
bool hasValidCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!mayStandInURL(c)) return false;
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])))
            return false;
    }
    return true;
}

// One pass over the text (find_first_of looks up the set once per byte).
bool hasBracket(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; });
}

// ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) before the first ":".
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':') return i;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}


}  // namespace

std::optional<NSURL> NSURL::URLWithString(std::string_view text) {
    // Every return is this one named value, so the URL is made in place.
    std::optional<NSURL> url;
    auto parts = std::make_shared<Parts>();
    if (!parse(text, *parts)) return url;
    url.emplace();
    url->parts_ = std::move(parts);
    return url;
}

std::optional<NSURL> NSURL::URLWithQueryAdded(std::string_view text, std::string_view query) {
    std::optional<NSURL> url;
    if (text.empty()) return url;
    std::string_view beforeFragment = text.substr(0, text.find('#'));
    std::string_view fragment = text.substr(beforeFragment.size());
    bool hasQuery = beforeFragment.find('?') != std::string_view::npos;
    std::string_view joint = !hasQuery ? "?" : beforeFragment.back() == '?' || beforeFragment.back() == '&' ? "" : "&";
    // A query that could end the query part early ("#") or break an escape
    // is parsed with the text, as any other text is.
    if (!hasValidCharacters(query) || query.find('#') != std::string_view::npos) {
        std::string joined;
        joined.reserve(text.size() + joint.size() + query.size());
        joined.append(beforeFragment).append(joint).append(query).append(fragment);
        return URLWithString(joined);
    }
    // The text alone, parsed once per thread until another comes: a valid
    // query changes no part but the query, and every escape and character
    // of the text stays as valid or invalid as it was (what follows the
    // text's end is "?", "&" or, after a "?" or "&", the query).
    thread_local std::string lastText;
    thread_local std::shared_ptr<const Parts> lastParts;  // null when lastText is no URL
    if (text != lastText) {
        auto parts = std::make_shared<Parts>();
        lastParts = parse(text, *parts) ? std::move(parts) : nullptr;
        lastText.assign(text);
    }
    if (!lastParts) return url;
    url.emplace();
    const Parts& base = *lastParts;
    auto parts = std::make_shared<Parts>();
    parts->text.reserve(text.size() + joint.size() + query.size());
    parts->text.append(beforeFragment).append(joint).append(query).append(fragment);
    parts->scheme = base.scheme;
    parts->host = base.host;
    parts->port = base.port;
    parts->path = base.path;
    if (hasQuery) parts->query.append(base.query).append(joint).append(query);
    else parts->query.assign(query);
    parts->fragment = base.fragment;
    parts->http = base.http;
    parts->https = base.https;
    url->parts_ = std::move(parts);
    return url;
}

const NSURL::Parts& NSURL::emptyParts() {
    static const Parts kEmpty;
    return kEmpty;
}

bool NSURL::parse(std::string_view text, Parts& url) {
    if (text.empty() || !hasValidCharacters(text)) return false;
    url.text = std::string(text);

    std::string_view rest = text;
    if (auto length = schemeLength(rest); length > 0) {
        url.scheme = std::string(rest.substr(0, length));
        rest.remove_prefix(length + 1);
    }
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        if (url.fragment.find('#') != std::string::npos) return false;
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        std::string_view portText;
        if (!authority.empty() && authority[0] == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return false;
            url.host = std::string(authority.substr(1, close - 1));
            std::string_view after = authority.substr(close + 1);
            if (!after.empty() && after[0] != ':') return false;
            if (!after.empty()) portText = after.substr(1);
        } else {
            auto colon = authority.rfind(':');
            url.host = std::string(authority.substr(0, colon));
            if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        }
        if (hasBracket(url.host)) return false;
        if (!portText.empty()) {
            if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(),
                                                    [](unsigned char c) { return std::isdigit(c); }))
                return false;
            int port = 0;
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
            if (port > 65535) return false;
            url.port = port;
        }
    }
    // Brackets belong to IPv6 hosts; queries keep them for "key[]" names.
    if (hasBracket(rest)) return false;
    url.path = std::string(rest);
    url.http = equalsIgnoringASCIICase(url.scheme, "http");
    url.https = equalsIgnoringASCIICase(url.scheme, "https");
    if ((url.http || url.https) && url.host.empty()) return false;
    return true;
}

NSURL NSURL::fileURLWithPath(std::string_view path) {
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(std::filesystem::path(path), ignored).string();
    if (absolute.empty()) absolute = std::string(path);
    // Every character of an escaped path is allowed, so this always parses.
    return *URLWithString("file://" + PercentEscaping::escapePath(absolute));
}

std::string NSURL::path() const {
    return PercentEscaping::removePercentEscapes(escapedPath()).value_or(escapedPath());
}

std::string NSURL::lastPathComponent() const {
    std::string decoded = path();
    if (decoded.empty()) return "";
    while (decoded.size() > 1 && decoded.back() == '/') decoded.pop_back();
    if (decoded == "/") return decoded;
    auto slash = decoded.rfind('/');
    return slash == std::string::npos ? decoded : decoded.substr(slash + 1);
}

std::string NSURL::pathExtension() const {
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    return last.substr(dot + 1);
}

bool NSURL::isFileURL() const {
    return equalsIgnoringASCIICase(scheme(), "file");
}

bool NSURL::isLoopback() const {
    // The loopback hosts as written nearly always, before the general test.
    const std::string& host = this->host();
    if (host == "127.0.0.1" || host == "::1" || equalsIgnoringASCIICase(host, "localhost")) return true;
    // Letters make no IPv4 address in any case, so the host is read as it is.
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}
