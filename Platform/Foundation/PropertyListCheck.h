#pragma once
// A look at property-list bytes before libplist gets them. libplist aborts
// the process on a text holding U+0000 (its string readers assert) and
// recurses once per nesting level while parsing and freeing, so a file from
// outside (a skin archive's property list) could end the app. This check
// refuses such bytes, without building anything.
#include <optional>
#include <string>
#include <string_view>

namespace PropertyListCheck {

// Why the bytes must not be parsed: a text holding U+0000, nesting deeper
// than `maximumDepth` arrays and dictionaries, or (for the binary format) a
// table or object that points outside the file or back into itself.
// Nullopt when libplist may parse them (it still judges the rest).
std::optional<std::string> refusal(std::string_view bytes, int maximumDepth);

}  // namespace PropertyListCheck
