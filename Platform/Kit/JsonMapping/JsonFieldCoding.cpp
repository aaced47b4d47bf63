/*
 * Reads and writes the plain field types. Apart from raw Json, which takes any value, even null,
 * each read first passes isScalar, so null, arrays and objects leave the field as it was;
 * JsonValue then does the conversion.
 */
#include "JsonFieldCoding.h"

#include <limits>

namespace JsonFieldCoding {

bool isScalar(const Json& value) {
    return value.is_number() || value.is_boolean() || value.is_string();
}

bool read(const Json& value, bool& out) {
    if (!isScalar(value)) return false;
    out = JsonValue::boolValue(value);
    return true;
}

bool read(const Json& value, double& out) {
    if (!isScalar(value)) return false;
    out = JsonValue::doubleValue(value);
    return true;
}

bool read(const Json& value, float& out) {
    if (!isScalar(value)) return false;
    out = static_cast<float>(JsonValue::doubleValue(value));
    return true;
}

bool read(const Json& value, std::string& out) {
    if (!isScalar(value)) return false;
    out = JsonValue::stringValue(value);
    return true;
}

bool read(const Json& value, Json& out) {
    out = value;
    return true;
}

// 18446744073709551615 does not fit a signed 64-bit integer, so unsigned numbers skip
// integerValue. Other scalars go through it, and a negative result wraps modulo 2^64.
bool read(const Json& value, std::uint64_t& out) {
    if (!isScalar(value)) return false;
    // Ids above the signed range arrive as unsigned numbers; keep them whole.
    out = value.is_number_unsigned() ? value.get<std::uint64_t>()
                                     : static_cast<std::uint64_t>(JsonValue::integerValue(value));
    return true;
}

Json write(bool value) {
    return Json(value);
}

Json write(double value) {
    return Json(value);
}

// Widening keeps the float's exact value, so a field read from 0.1 is written as about
// 0.100000001.
Json write(float value) {
    return Json(static_cast<double>(value));
}

Json write(const std::string& value) {
    return Json(value);
}

Json write(const Json& value) {
    return value;
}

}  // namespace JsonFieldCoding
