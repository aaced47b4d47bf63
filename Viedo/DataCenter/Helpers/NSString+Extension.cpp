/*
 * Formats numbers and counts, digests and measures texts, and converts emoji to and from their
 * bracketed escape. Encoding walks the text one composed character at a time and escapes runs of
 * non-ASCII units; decoding finds the escapes by pattern and puts their units back. Both work on a
 * UTF-16 copy, because the ranges they receive count UTF-16 units and not UTF-8 bytes.
 */
#include "DataCenter/Helpers/NSString+Extension.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "Digest.h"
#include "NSBundle.h"
#include "NSRegularExpression.h"
#include "NSString+ComposedCharacters.h"
#include "NSString+Drawing.h"
#include "NSString+Trimming.h"
#include "UTF16.h"

namespace {
template <class... Args>
std::string formatted(const char* format, Args... args) {
    char buffer[512];
    // snprintf returns the length the full text needs even when it was cut, so a result too long
    // for the buffer is printed again into a string of the right size.
    int length = std::snprintf(buffer, sizeof buffer, format, args...);
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(length));
    // The extra character is room for the terminating NUL that snprintf writes; the resize below
    // drops it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The emoji test on the first units of `units`.
bool startsWithEmoji(std::u16string_view units) {
    if (units.empty()) return false;
    char16_t first = units[0];
    if (isHighSurrogate(first)) {
        if (units.size() < 2) return false;
        // Joins a surrogate pair into its code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. Pairs outside the range below answer false.
        char32_t codePoint = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
        return codePoint >= 0x1D000 && codePoint <= 0x1F918;
    }
    // With two or more units the second one alone decides, so the ranges and the list below are
    // reached only by a single unit.
    if (units.size() >= 2) {
        char16_t second = units[1];
        return second == 0x20E3 || second == 0xFE0F || second == 0xD83C;
    }
    if ((first >= 0x2100 && first <= 0x27FF) || (first >= 0x2B05 && first <= 0x2B07) ||
        (first >= 0x2934 && first <= 0x2935) || (first >= 0x3297 && first <= 0x3299))
        return true;
    switch (first) {
    case 0x00A9:
    case 0x00AE:
    case 0x2B1B:
    case 0x2B1C:
    case 0x2B50:
    case 0x2B55:
    case 0x3030:
    case 0x303D: return true;
    default: return false;
    }
}

// Writes each unit as exactly four digits, highest first and with leading zeros (U+00A9 becomes
// "00a9"), because the decoder splits the digits into groups of four.
void appendEscape(std::string& out, std::u16string_view units) {
    static const char digits[] = "0123456789abcdef";
    out += "[/";
    for (char16_t unit : units) {
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
    }
    out += "/]";
}

// One user-perceived character: ASCII units as they are, each run of other
// units escaped, except a single unit that is no emoji (a lone CJK
// character, a combining mark after a letter), which is copied.
void appendEncodedSequence(std::string& out, std::u16string_view units) {
    // Start of the pending run of non-ASCII units. Each ASCII unit flushes the run before it and
    // moves the start past itself.
    std::size_t runStart = 0;
    auto flushRun = [&](std::size_t runEnd) {
        std::u16string_view run = units.substr(runStart, runEnd - runStart);
        if (run.size() == 1 && !startsWithEmoji(run))
            out += UTF16::toUTF8(run);
        else if (!run.empty())
            appendEscape(out, run);
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] < 0x80) {
            flushRun(i);
            out += static_cast<char>(units[i]);
            runStart = i + 1;
        }
    }
    // Writes the run that reaches the end of the sequence, which no ASCII unit has flushed.
    flushRun(units.size());
}

int hexDigit(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The units written as groups of four hex digits; nullopt when a group is
// not hexadecimal.
std::optional<std::u16string> unitsFromHex(std::u16string_view digits) {
    std::u16string units;
    // Digits left over after the last full group are ignored; the escape pattern admits only
    // multiples of four, so none occur from decoderEmoji.
    for (std::size_t group = 0; group + 4 <= digits.size(); group += 4) {
        char16_t unit = 0;
        for (std::size_t i = group; i < group + 4; ++i) {
            int digit = hexDigit(digits[i]);
            if (digit < 0) return std::nullopt;
            // Shifts in one digit at a time: "d83d" grows as 0xd, 0xd8, 0xd83, 0xd83d.
            unit = static_cast<char16_t>((unit << 4) | digit);
        }
        units += unit;
    }
    return units;
}

const NSRegularExpression& emojiEscapePattern() {
    // Compiled once, on first use, and then shared. The pattern accepts letters beyond f, so
    // "[/zzzz/]" matches and it is unitsFromHex that turns it down.
    static const std::shared_ptr<NSRegularExpression> pattern = NSRegularExpression::regularExpressionWithPattern(
        "\\[/([a-zA-Z0-9]{4}){1,}/\\]", NSRegularExpressionCaseInsensitive);
    return *pattern;
}
}  // namespace

namespace NSString_Extension {

std::string appVersion() { return NSBundle::mainBundle()->shortVersionString(); }

std::string stringByInt(int64_t value) { return formatted("%ld", static_cast<long>(value)); }

std::string stringByUnsignedInt(uint64_t value) { return formatted("%lu", static_cast<unsigned long>(value)); }

std::string stirngByFloat(float value) { return formatted("%f", static_cast<double>(value)); }

std::string stirngByDouble(double value) { return formatted("%lf", value); }

std::string stringForCount_W(int64_t count) {
    if (count < 0) return "0";
    if (count < 10001) return formatted("%lld", static_cast<long long>(count));
    // Rounding can carry into the next unit: 99999 gives 9.9999 and shows as "10.00万".
    return formatted("%.2f", static_cast<double>(count) * 0.0001) + "万";
}

std::string stringForCount_Individual(int64_t count) { return stringForCount_W(count); }

bool isEmptyString(const std::optional<std::string>& text) {
    return !text || NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(*text).empty();
}

// Without a NUL find returns npos, and substr then takes the whole text.
std::string md5(std::string_view text) { return Digest::md5Hex(text.substr(0, text.find('\0'))); }

// Only the start is examined, so an emoji after ordinary letters is not found.
bool isContainEmojiUnicode(std::string_view text) { return startsWithEmoji(UTF16::fromUTF8(text)); }

std::string encoderEmoji(std::string_view text) {
    std::u16string units = UTF16::fromUTF8(text);
    std::u16string_view all(units);
    std::string out;
    out.reserve(text.size());
    for (NSRange sequence : NSString_ComposedCharacters::composedCharacterRanges(text))
        appendEncodedSequence(out, all.substr(sequence.location, sequence.length));
    return out;
}

std::string decoderEmoji(std::string_view text) {
    if (text.empty()) return std::string();
    std::vector<NSTextCheckingResult> matches = emojiEscapePattern().matchesInString(text);
    // Most of the work is skipped for a text without escapes, which is returned unchanged and
    // never converted to UTF-16.
    if (matches.empty()) return std::string(text);
    std::u16string units = UTF16::fromUTF8(text);
    std::u16string_view all(units);
    std::u16string decoded;
    std::size_t position = 0;
    for (const NSTextCheckingResult& match : matches) {
        NSRange range = match.range();
        // Copies the plain text between the previous escape and this one; position is always the
        // first unit not yet copied.
        decoded += all.substr(position, range.location - position);
        std::u16string_view escape = all.substr(range.location, range.length);
        // Strips the two units of "[/" and the two of "/]": the 12 units of "[/d83dde00/]" leave
        // the 8 digits from index 2.
        std::optional<std::u16string> replacement = unitsFromHex(escape.substr(2, escape.size() - 4));
        decoded += replacement ? std::u16string_view(*replacement) : escape;
        position = NSMaxRange(range);
    }
    decoded += all.substr(position);
    // Converting back only once everything is joined keeps both halves of a surrogate pair
    // together.
    return UTF16::toUTF8(decoded);
}

CGSize sizeWithFont(const std::string& text, const UIFontPtr& font, double maxWidth) {
    NSAttributes attributes;
    if (font) attributes[NSFontAttributeName] = font;
    // The height is left practically unlimited, so only the width limits the layout.
    CGRect rect = NSString_Drawing::boundingRectWithSize(text, CGSizeMake(maxWidth, std::numeric_limits<double>::max()),
                                                         NSStringDrawingUsesLineFragmentOrigin, attributes);
    return rect.size;
}

CGSize sizeWithFont(const std::string& text, const UIFontPtr& font) {
    return sizeWithFont(text, font, std::numeric_limits<float>::max());
}

}  // namespace NSString_Extension
