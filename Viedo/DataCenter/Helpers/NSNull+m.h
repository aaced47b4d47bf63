#pragma once
// The one test for a server value that carries nothing usable, and the one
// way to put a default in its place. Every value read from a reply passes
// through these or through the lenient readers of JsonValue.h.
//
// A JSON null read through JsonValue answers what an empty value would:
// integerValue 0, doubleValue 0.0, boolValue false, stringValue "" (so a
// length of 0, and a search in it finds nothing: NSNotFound, never a match
// at 0), and member() of it is null again.
#include <optional>
#include <string>

#include "Json.h"

namespace NSNull_m {

// Null: a JSON null (or a value that failed to parse); a number or boolean
// whose integer value (truncated) is below 1; a text that is empty once
// spaces and tabs are trimmed (line breaks are not), or that is exactly
// "<null>". Objects and arrays, even empty ones, are not null.
bool isNull(const Json& value);
bool isNull(const std::string& text);
// A null pointer counts as null.
bool isNull(const char* text);
bool isNull(const std::optional<std::string>& text);

// `replacement` when the value is null, else the value.
Json replaceNull(const Json& value, const Json& replacement);
std::string replaceNull(const std::string& text, const std::string& replacement);
std::string replaceNull(const std::optional<std::string>& text, const std::string& replacement);

// The value as text (JsonValue::stringValue), or `replacement` when the
// value is null: the usual read of a text field of a reply.
std::string replaceNullText(const Json& value, const std::string& replacement = "");

}  // namespace NSNull_m
