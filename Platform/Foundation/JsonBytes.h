#pragma once
// Raw bytes inside a Json value: a reply read as bytes, a reply body kept in
// an error. They travel as nlohmann's binary type, so they never pass for a
// text and never throw when the value is written out.
#include <string>
#include <string_view>

#include "Json.h"

namespace JsonBytes {

Json fromBytes(std::string_view bytes);
// The bytes of a binary value, the text of a string value, else "".
std::string toBytes(const Json& value);

}  // namespace JsonBytes
