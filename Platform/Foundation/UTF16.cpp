/*
 * Converts text between UTF-8 and UTF-16 and translates offsets between the two. UTF-8 is read
 * through decode(), which moves the index by at least one byte even on malformed input, so the
 * loops over it end. Lengths and offsets are counted by walking the text from its start without
 * building a UTF-16 copy, so their cost grows with the text. Ranges are turned into byte offsets
 * first and then cut from the UTF-8 bytes.
 */
#include "UTF16.h"

#include <algorithm>

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; malformed input yields U+FFFD.
char32_t decode(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte tells how many bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives 3. A stray
    // continuation byte such as 0x80, or the leads 0xC0 and 0xC1, gives -1.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following bytes.
    // For E2 82 AC, 0x2 grows to 0x82 and then to 0x20AC.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence without consuming it, so in E2 41 42 the
            // 41 is still read as a letter.
            i += k;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    // Two-byte overlong forms need no test, since their leads were turned away above. A sequence
    // refused here has been consumed whole and yields one replacement, not one for each byte.
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }
}  // namespace

namespace UTF16 {

std::u16string fromUTF8(std::string_view text) {
    std::u16string out;
    // Enough for any input: no UTF-8 byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = decode(text, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper bits give 0xD83D and its lower ten bits
            // 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

bool isValidUTF8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // decode() answers U+FFFD both for malformed bytes and for a real U+FFFD, so the bytes it
        // consumed must tell them apart.
        const std::size_t start = i;
        // A replacement is only right where U+FFFD itself stands.
        if (decode(text, i) == kReplacement && text.substr(start, i - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

std::string validUTF8(std::string_view text) {
    return isValidUTF8(text) ? std::string(text) : toUTF8(fromUTF8(text));
}

std::string toUTF8(std::u16string_view text) {
    std::string out;
    // Three bytes a unit is the most needed, as a surrogate pair takes four bytes for two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // A high surrogate counts only with a low one right after it; at the end of the text, or
        // before anything else, it falls to the replacement below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            append(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            append(out, kReplacement);
        } else {
            append(out, unit);
        }
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) units += unitsOf(decode(text, i));
    return units;
}

std::size_t utf8Offset(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        std::size_t width = unitsOf(decode(text, i));
        // Stops before the character that would pass the offset. With "a", a four-byte character
        // and "b", offset 2 lies inside the pair and gives byte 1, while offset 3 gives byte 5.
        if (units + width > utf16Offset) return start;
        units += width;
    }
    return text.size();
}

std::size_t utf16Offset(std::string_view text, std::size_t utf8Offset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = decode(text, i);
        // The index is already past the character, so the units counted before it are the answer:
        // in the same text, byte 3 gives 1 and byte 5 gives 3.
        if (i > utf8Offset) return units;
        units += unitsOf(cp);
    }
    return units;
}

std::string substring(std::string_view text, NSRange range) {
    std::size_t begin = utf8Offset(text, range.location);
    // Limiting the length keeps a huge one, meant as "to the end", from overflowing the sum when
    // the location is at most NSNotFound.
    std::size_t end = utf8Offset(text, range.location + std::min(range.length, NSNotFound - range.location));
    return std::string(text.substr(begin, end - begin));
}

std::string replacing(std::string_view text, NSRange range, std::string_view replacement) {
    // A location past the end gives the text's size for both offsets, so the replacement is
    // appended.
    std::size_t begin = utf8Offset(text, range.location);
    std::size_t end = utf8Offset(text, range.location + std::min(range.length, NSNotFound - range.location));
    std::string out(text.substr(0, begin));
    out += replacement;
    out += text.substr(end);
    return out;
}

}  // namespace UTF16
