#pragma once
// The user-perceived characters of a text (Unicode extended grapheme
// clusters, ICU's character breaks), located by UTF-16 ranges: a flag, a
// keycap, an emoji with its skin tone, a family joined with zero-width
// joiners or a letter with its combining marks is one sequence.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "UTF16.h"

namespace NSString_ComposedCharacters {

// The sequences in order; together they cover the text.
std::vector<NSRange> composedCharacterRanges(std::string_view text);
std::size_t composedCharacterCount(std::string_view text);

// The sequence holding the UTF-16 unit at `index`; an index at or beyond
// the end gives {length, 0}.
NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view text, std::size_t index);
// `range` widened to whole sequences at both ends (clamped to the text).
NSRange rangeOfComposedCharacterSequencesForRange(std::string_view text, NSRange range);

// Calls `body` with each sequence's text and range, in order, until it sets
// `stop`.
void enumerateComposedCharacterSequences(
    std::string_view text, const std::function<void(const std::string& sequence, NSRange range, bool& stop)>& body);

}  // namespace NSString_ComposedCharacters
