#pragma once
// Lenient reads of JSON values, with the conversions the phone's number and
// string classes apply: server data of the wrong type yields a sensible
// value (a number from "12", a text from 12), never an exception.
#include <cstdint>
#include <string>
#include <string_view>

#include "Json.h"

namespace JsonValue {

// The member `key` of an object; null for a missing key or a non-object.
const Json& member(const Json& object, std::string_view key);

// A number truncated toward zero (clamped to the 64-bit range); a text's
// leading decimal integer ("12abc" -> 12, " -3.9" -> -3); true -> 1;
// anything else 0.
std::int64_t integerValue(const Json& value);
// A number; a text's leading decimal number ("2.5kg" -> 2.5); true -> 1;
// anything else 0.
double doubleValue(const Json& value);
// A number other than 0; a text starting (after spaces and a sign and
// zeros) with Y, y, T, t or a digit 1-9; true. Anything else false.
bool boolValue(const Json& value);
// A text as it is; a number as its decimal text (integers without a
// fraction, other numbers in their shortest form); a boolean as "1" or "0";
// null as ""; arrays and objects as compact JSON.
std::string stringValue(const Json& value);

// The same conversions applied to text.
std::int64_t integerFromText(std::string_view text);
double doubleFromText(std::string_view text);
bool boolFromText(std::string_view text);

}  // namespace JsonValue
