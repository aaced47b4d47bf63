#pragma once
// JSON text from outside (replies, stored files, settings, cookies) parsed
// with a bound on nesting. The parser itself never recurses, but copies,
// dumps and record parsers walk a value level by level; refusing a deep text
// here keeps every later walk off the end of the stack.
#include <string_view>

#include "Json.h"

namespace JsonParsing {

// A few hundred levels: far beyond any reply or file of the app.
inline constexpr int kMaximumDepth = 512;

// The value of `text`; a discarded value (is_discarded()) when the text is
// not JSON or nests deeper than `maximumDepth`, which `tooDeep` then tells.
Json parse(std::string_view text, bool* tooDeep = nullptr, int maximumDepth = kMaximumDepth);

}  // namespace JsonParsing
