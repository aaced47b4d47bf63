/*
 * Builds API request URLs and puts the login token into parameters. Both query builders collect
 * key and value pairs and hand them to joinedQuery. They differ in the order, which is the
 * caller's key list in one and a caseless sort in the other, and in escaping, which only the
 * sorted one does.
 */
#include "DataCenter/Network/RequestFunctions.h"

#include <algorithm>
#include <cctype>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "JsonValue.h"
#include "PercentEscaping.h"
#include "Settings.h"

namespace {

std::string lowered(const std::string& text) {
    std::string lower = text;
    // tolower is undefined for negative values other than EOF, so bytes from 0x80 up must arrive
    // as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string joinedQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (const auto& [key, value] : pairs) {
        // An empty query means that no pair is written yet: a=1 and b=2 become "?a=1&b=2", and no
        // pairs give "" without a "?".
        query += query.empty() ? "?" : "&";
        query += key + "=" + value;
    }
    return query;
}

}  // namespace

std::string BuildApiUrl(const std::string& path) { return ZUVNetUrlConfig::addressServer() + path; }

std::string BuildUrlWithOrderedQuery(const std::string& path, const Json& parameters,
                                     const std::vector<std::string>& keys, const std::string& base) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (parameters.is_object()) {
        for (const auto& key : keys) {
            // A listed key the parameters lack is skipped: the list b, c, a with parameters a=1
            // and b=2 gives "?b=2&a=1".
            auto found = parameters.find(key);
            if (found != parameters.end()) pairs.emplace_back(key, JsonValue::stringValue(*found));
        }
    }
    return base + path + joinedQuery(pairs);
}

std::string BuildApiUrlWithSortedQuery(const std::string& path, const Json& parameters) {
    std::vector<std::string> keys;
    // Anything but an object leaves the key list empty, so the URL gets no query and the lookup by
    // key below is never reached.
    if (parameters.is_object())
        for (const auto& item : parameters.items()) keys.push_back(item.key());
    // Keys that differ only in case keep their byte order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
    std::vector<std::pair<std::string, std::string>> pairs;
    // Escaping comes after the sort, so the order is that of the plain keys and the lookup still
    // uses the key as given.
    for (const auto& key : keys)
        pairs.emplace_back(PercentEscaping::escapeQueryComponent(key),
                           PercentEscaping::escapeQueryComponent(JsonValue::stringValue(parameters[key])));
    return ZUVNetUrlConfig::addressServer() + path + joinedQuery(pairs);
}

void AddLoginToken(Json& parameters) {
    if (!parameters.is_object()) return;
    auto token = ZUVLoginToken::getToken();
    // Has to stand before the token is dereferenced below.
    if (NSNull_m::isNull(token)) return;
    // Replaces a "token" the caller may have put in already.
    parameters["token"] = *token;
}

std::string GetRequestSignSalt() { return Settings::sharedSettings()->secret(SettingsKey::requestSignSalt); }
