#pragma once
// The one place where UTF-8 text meets the UTF-16 offsets and lengths that
// every text API speaks (ranges, cuts, limits), as on the phone.
#include <cstddef>
#include <string>
#include <string_view>

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const NSRange&) const = default;
};

// "Not found", as on the phone.
inline constexpr std::size_t NSNotFound = static_cast<std::size_t>(-1) >> 1;

inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return {location, length}; }
inline std::size_t NSMaxRange(NSRange range) { return range.location + range.length; }

namespace UTF16 {

// Invalid UTF-8 bytes become U+FFFD on the way in.
std::u16string fromUTF8(std::string_view text);
// Unpaired surrogates become U+FFFD on the way out.
std::string toUTF8(std::u16string_view text);

// Whether the text is well-formed UTF-8 (no stray bytes, overlong forms,
// encoded surrogates or code points past U+10FFFF): what the trip through
// UTF-16 above leaves as it is.
bool isValidUTF8(std::string_view text);
// The text as that trip makes it, without the trip when it is well-formed.
std::string validUTF8(std::string_view text);

// The phone's `length` of a text: its count of UTF-16 code units.
std::size_t length(std::string_view text);

// The UTF-8 byte offset of a UTF-16 offset (clamped to the text's end; an
// offset inside a surrogate pair rounds down to the pair's start).
std::size_t utf8Offset(std::string_view text, std::size_t utf16Offset);
// The UTF-16 offset of a UTF-8 byte offset (clamped; inside a multi-byte
// character rounds down to its start).
std::size_t utf16Offset(std::string_view text, std::size_t utf8Offset);

// The part of `text` a UTF-16 range covers, clamped to the text.
std::string substring(std::string_view text, NSRange range);
// Replaces a UTF-16 range of `text` (clamped) with `replacement`.
std::string replacing(std::string_view text, NSRange range, std::string_view replacement);

}  // namespace UTF16
