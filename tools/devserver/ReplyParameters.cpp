/*
 * Reads numbers, id lists and page bounds out of request parameters whose values may be texts or
 * numbers.
 */
#include "ReplyParameters.h"

#include <algorithm>

#include "JsonValue.h"

namespace ReplyParameters {

int64_t integer(const Json& parameters, std::string_view key, int64_t fallback) {
    const Json& value = JsonValue::member(parameters, key);
    if (value.is_null()) return fallback;
    // An empty text counts as not given. Other values go to JsonValue::integerValue, and its
    // result is returned without the fallback.
    if (value.is_string() && value.get_ref<const std::string&>().empty()) return fallback;
    return JsonValue::integerValue(value);
}

std::vector<int64_t> ids(const Json& parameters, std::string_view key) {
    const Json& value = JsonValue::member(parameters, key);
    std::vector<int64_t> found;
    auto add = [&](int64_t id) {
        // Every form of the list passes through here, so the limits hold for all of them.
        // Duplicates are kept, in the order given.
        if (id > 0 && found.size() < kMaximumIds) found.push_back(id);
    };
    if (value.is_array()) {
        for (const Json& element : value) add(JsonValue::integerValue(element));
        return found;
    }
    if (value.is_number()) {
        add(JsonValue::integerValue(value));
        return found;
    }
    if (!value.is_string()) return found;
    std::string_view text = value.get_ref<const std::string&>();
    while (!text.empty() && found.size() < kMaximumIds) {
        auto comma = text.find(',');
        // Without a comma this takes the whole rest. "[12, 34]" is split into "[12" and " 34]",
        // which are trimmed to 12 and 34.
        std::string_view item = text.substr(0, comma);
        // Brackets and blanks around an id are the list's own.
        while (!item.empty() && (item.front() == '[' || item.front() == ' ')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ']' || item.back() == ' ')) item.remove_suffix(1);
        add(JsonValue::integerFromText(item));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return found;
}

Page page(const Json& parameters, int64_t defaultCount) {
    int64_t from = std::max<int64_t>(0, integer(parameters, "from", 0));
    int64_t count = integer(parameters, "cnt", defaultCount);
    // A count of 0 or less means the default, not an empty page: cnt 0 gives 20 and cnt 500 gives
    // 100. Both numbers are made non-negative before the casts to an unsigned type.
    if (count <= 0) count = defaultCount;
    return {static_cast<std::size_t>(from), static_cast<std::size_t>(std::min(count, kMaximumPageSize))};
}

}  // namespace ReplyParameters
