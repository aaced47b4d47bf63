/*
 * Sorts values into null and usable by type, and builds the replaceNull functions on that one
 * test. JSON strings, plain strings, C strings and optionals all end in isNullText, so a text gets
 * the same answer in whichever form it arrives.
 */
#include "DataCenter/Helpers/NSNull+m.h"

#include <string_view>

#include "JsonValue.h"
#include "NSString+Trimming.h"

namespace {
bool isNullText(std::string_view text) {
    return text == "<null>" || NSString_Trimming::isAllWhitespace(text);
}
}  // namespace

namespace NSNull_m {

bool isNull(const Json& value) {
    switch (value.type()) {
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // Truncation decides for fractions: 0.9 counts as null, 1.5 does not, and negative numbers and
    // false do.
    case Json::value_t::number_float: return JsonValue::integerValue(value) < 1;
    case Json::value_t::string: return isNullText(value.get_ref<const std::string&>());
    case Json::value_t::object:
    case Json::value_t::array:
    case Json::value_t::binary: return false;
    case Json::value_t::null:
    case Json::value_t::discarded: return true;
    }
    return true;
}

bool isNull(const std::string& text) { return isNullText(text); }

// The pointer is tested first because a string_view must not be made from a null pointer.
bool isNull(const char* text) { return text == nullptr || isNullText(text); }

bool isNull(const std::optional<std::string>& text) { return !text || isNullText(*text); }

Json replaceNull(const Json& value, const Json& replacement) { return isNull(value) ? replacement : value; }

std::string replaceNull(const std::string& text, const std::string& replacement) {
    return isNull(text) ? replacement : text;
}

std::string replaceNull(const std::optional<std::string>& text, const std::string& replacement) {
    return isNull(text) ? replacement : *text;
}

std::string replaceNullText(const Json& value, const std::string& replacement) {
    // A numeric 0 is null here, so it gives the replacement and not "0".
    return isNull(value) ? replacement : JsonValue::stringValue(value);
}

}  // namespace NSNull_m
