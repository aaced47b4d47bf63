#pragma once
// Trimming a text at both ends by the phone's two blank character sets.
// Invalid UTF-8 bytes are never trimmed.
#include <string>
#include <string_view>

namespace NSString_Trimming {

// Spaces (Unicode category Zs, so also U+00A0 and U+3000) and tabs; line
// breaks stay.
std::string stringByTrimmingWhitespace(std::string_view text);
// Whether trimming the text as above would leave nothing, with no copy made.
bool isAllWhitespace(std::string_view text);
// Spaces and tabs as above, every Unicode separator (Zs, Zl, Zp) and the
// line breaks U+000A to U+000D and U+0085.
std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text);

}  // namespace NSString_Trimming
