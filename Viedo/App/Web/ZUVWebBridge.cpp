/*
 * Reads commands and ids out of the messages a page posts and builds the script text that answers
 * them. A message passes through messageBody() first, then command() and positiveId() pick out its
 * members. An answer such as the one from userInfoAnswer() becomes a call through
 * callbackScript(), which quotes it with javaScriptStringLiteral(). isOwnSite() decides separately
 * whether an address belongs to the app's site. None of the functions keeps state.
 */
#include "App/Web/ZUVWebBridge.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "JsonValue.h"

namespace ZUVWebBridge {

namespace {

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int effectivePort(const NSURL& url) {
    // A port left out counts as the scheme's standard one, so an HTTPS address without a port
    // equals one that spells out 443.
    if (url.port()) return *url.port();
    return url.isHTTPS() ? 443 : 80;
}

std::optional<int64_t> idFromText(const std::string& text) {
    // Any 19 digits fit a uint64_t, so stoull() cannot throw; 9223372036854775808, one above the
    // int64_t range, is refused below.
    if (text.empty() || text.size() > 19) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) return std::nullopt;
    uint64_t value = std::stoull(text);
    if (value == 0 || value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

const Json* messageBody(const Value& body) {
    if (!body.isJson() || !body.json().is_object()) return nullptr;
    // Points into `body`, so it must not outlive the message.
    return &body.json();
}

int64_t command(const Json& body) { return JsonValue::integerValue(JsonValue::member(body, "cmd")); }

std::optional<int64_t> positiveId(const Json& body, std::string_view key) {
    const Json& value = JsonValue::member(body, key);
    // Asked before is_number_integer(), which is true for unsigned numbers too; reading a huge one
    // as int64_t would turn it negative.
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        if (number == 0 || number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value.is_number_integer()) {
        int64_t number = value.get<int64_t>();
        return number > 0 ? std::optional<int64_t>(number) : std::nullopt;
    }
    if (value.is_number_float()) {
        // The negated comparison refuses NaN as well, and the upper bound lies below 2^63, so the
        // cast cannot overflow.
        double number = value.get<double>();
        // Scripts have only doubles: 12.0 is the id 12, 12.5 is no id.
        if (!(number >= 1) || number >= 9.2e18 || std::trunc(number) != number) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value.is_string()) return idFromText(value.get<std::string>());
    return std::nullopt;
}

std::string javaScriptStringLiteral(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string literal = "'";
    literal.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\'': literal += "\\'"; continue;
            case '"': literal += "\\\""; continue;
            case '\\': literal += "\\\\"; continue;
            case '\n': literal += "\\n"; continue;
            case '\r': literal += "\\r"; continue;
            case '\t': literal += "\\t"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            literal += "\\u00";
            literal += kHex[c >> 4];
            literal += kHex[c & 0xF];
        } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') {
            // A script block in the page would end at "</script>".
            literal += "<\\/";
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // Line and paragraph separators end a line in older scripts.
            literal += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // The character takes three bytes; the loop's own step skips the first and this the
            // other two.
            i += 2;
        } else {
            literal += static_cast<char>(c);
        }
    }
    literal += "'";
    return literal;
}

std::string callbackScript(std::string_view function, std::string_view text) {
    std::string script(function);
    script += "(";
    script += javaScriptStringLiteral(text);
    script += ")";
    return script;
}

std::string userInfoAnswer(const std::shared_ptr<ZUVPersonInfo>& person, bool signedIn,
                           const std::shared_ptr<ZUVPersonInfo>& myself) {
    // The empty record only supplies default values; "online" below tests `person` itself and
    // stays false for null.
    auto record = person ? person : ZUVPersonInfo::create();
    Json answer = {{"uid", record->uid}, {"gender", record->gender}, {"growvalue", record->growValue}};
    if (!record->nick.empty()) answer["nick"] = record->nick;
    if (!record->head.empty()) answer["head"] = record->head;
    if (!record->token.empty()) answer["token"] = record->token;
    answer["online"] = signedIn && myself && person && person->uid == myself->uid;
    // Texts that are not UTF-8 are written with replacement characters
    // rather than refused.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isOwnSite(const std::optional<NSURL>& pageURL, const std::string& webSiteBase) {
    auto site = NSURL::URLWithString(webSiteBase);
    auto web = [](const NSURL& url) { return url.isHTTP() || url.isHTTPS(); };
    // A setting that does not parse as a web address makes every page foreign.
    if (!pageURL || !site || !web(*site) || !web(*pageURL)) return false;
    bool secure = pageURL->isHTTPS() || (!site->isHTTPS() && site->isLoopback());
    // Scheme and host ignore case, but the whole host has to match: a subdomain is not the site.
    return secure && lowercase(pageURL->scheme()) == lowercase(site->scheme()) &&
           lowercase(pageURL->host()) == lowercase(site->host()) && effectivePort(*pageURL) == effectivePort(*site);
}

}  // namespace ZUVWebBridge
