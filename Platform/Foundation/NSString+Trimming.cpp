/*
 * Finds blanks by decoding whole UTF-8 code points inward from each end and copies out what lies
 * between. The two public trims differ only in the predicate they pass to trimmed(), and
 * isAllWhitespace runs the forward scan alone.
 */
#include "NSString+Trimming.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {
// Tab is a control character in Unicode, so the category test would miss it.
bool isWhitespace(UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(UChar32 c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    if (c == 0x85) return true;
    int8_t type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// The bytes of the blanks the text begins with.
template <class IsBlank>
int32_t leadingBlankBytes(std::string_view text, IsBlank isBlank) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        // Moves `next` past one code point and makes `c` negative on ill-formed bytes; `start`
        // follows only once the character proves blank.
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isBlank(c)) break;
        start = next;
    }
    return start;
}

template <class IsBlank>
std::string trimmed(std::string_view text, IsBlank isBlank) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const int32_t start = leadingBlankBytes(text, isBlank);
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        // Stepping back stops at `start`, so text of blanks alone is not scanned twice. For tab,
        // "a", U+3000 (5 bytes), start is 1 and end drops from 5 to 2.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isBlank(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}
}  // namespace

namespace NSString_Trimming {

std::string stringByTrimmingWhitespace(std::string_view text) { return trimmed(text, isWhitespace); }

bool isAllWhitespace(std::string_view text) {
    return static_cast<std::size_t>(leadingBlankBytes(text, isWhitespace)) == text.size();
}

std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text) {
    return trimmed(text, isWhitespaceOrNewline);
}

}  // namespace NSString_Trimming
