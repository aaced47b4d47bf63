#pragma once
// Cutting UTF-8 text to a byte budget without splitting a character: a cheap
// bound on what a label lays out and measures.
#include <cstddef>
#include <string_view>

// The longest start of `text` of at most `maxBytes` bytes that ends on a
// whole UTF-8 sequence.
inline std::string_view wholeCharactersWithin(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
