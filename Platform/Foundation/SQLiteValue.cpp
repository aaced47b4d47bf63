/*
 * Builds tagged values for binding and reads them back. The variant's active alternative is the
 * type, and each accessor looks for its own alternative without converting, so integer() on a real
 * 2.5 answers 0, not 2.
 */
#include "SQLiteValue.h"

SQLiteValue::SQLiteValue(const char* text) {
    // A null pointer leaves the variant in its first, empty state, which is Type::Null.
    if (text) storage_ = std::string(text);
}

SQLiteValue SQLiteValue::date(double secondsSince1970) {
    SQLiteValue value;
    value.storage_ = Date{secondsSince1970};
    return value;
}

SQLiteValue SQLiteValue::blob(std::vector<uint8_t> bytes) {
    SQLiteValue value;
    value.storage_ = std::move(bytes);
    return value;
}

SQLiteValue SQLiteValue::fromJson(const Json& json) {
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
        return json.get<int64_t>();
    case Json::value_t::number_unsigned:
        // Goes through the integral constructor's cast to int64_t: 18446744073709551615 is stored
        // as -1.
        return json.get<uint64_t>();
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return json.get<std::string>();
    case Json::value_t::binary:
        return blob(json.get_binary());
    case Json::value_t::array:
    case Json::value_t::object:
        // Compact text; the replace handler substitutes invalid UTF-8, where the default one would
        // throw.
        return json.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return {};
}

int64_t SQLiteValue::integer() const {
    if (auto number = std::get_if<int64_t>(&storage_)) return *number;
    return 0;
}

double SQLiteValue::real() const {
    if (auto number = std::get_if<double>(&storage_)) return *number;
    if (auto date = std::get_if<Date>(&storage_)) return date->seconds;
    return 0;
}

const std::string& SQLiteValue::text() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    auto text = std::get_if<std::string>(&storage_);
    return text ? *text : empty;
}

const std::vector<uint8_t>& SQLiteValue::bytes() const {
    static const std::vector<uint8_t> empty;
    auto bytes = std::get_if<std::vector<uint8_t>>(&storage_);
    return bytes ? *bytes : empty;
}
