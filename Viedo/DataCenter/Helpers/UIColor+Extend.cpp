/*
 * Converts between colours and their numeric or text forms. A hex text is scanned to a number,
 * which colorWithRGBHex splits into components from 0 to 1; in the other direction hex rounds the
 * components back to bytes and hexString prints them. The component getters answer zeros when the
 * colour cannot supply the values asked for.
 */
#include "DataCenter/Helpers/UIColor+Extend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {
// Picks one byte: for 0xE6453C a shift of 16 gives 0xE6, 230 / 255 or about 0.902. Bits above the
// lowest 24 are never looked at.
float componentOfRGBHex(uint32_t hex, int shift) { return static_cast<float>((hex >> shift) & 0xFF) / 255.0f; }

bool isScannerSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal integer at the start of the text, the way the platform's
// scanner reads one; a value beyond 32 bits reads as the largest. nullopt
// when no digit comes first.
std::optional<uint32_t> scanHexInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isScannerSpace(text[i])) ++i;
    std::string_view digits = text.substr(i);
    // The prefix is dropped only when a hex digit follows it. A bare "0x" keeps its zero and reads
    // as 0.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') && hexDigitValue(digits[2]) >= 0)
        digits.remove_prefix(2);
    // A leading "#" is no digit either, so "#E6453C" gives nullopt and colorWithHexString a null
    // colour.
    if (digits.empty() || hexDigitValue(digits[0]) < 0) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int digit = hexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Holding the value at 2^32 on each step marks it as too large and keeps a long row of
        // digits from overflowing 64 bits.
        value = std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max() + uint64_t{1});
    }
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

// Clamping first keeps each component within 0 to 255, so hex can shift the three together without
// one spilling into the next.
long roundedComponent(double component) { return std::lround(std::clamp(component, 0.0, 1.0) * 255); }
}  // namespace

namespace UIColor_Extend {

UIColorPtr colorWithRGBHex(uint32_t hex) {
    return UIColor::colorWithRed(componentOfRGBHex(hex, 16), componentOfRGBHex(hex, 8), componentOfRGBHex(hex, 0), 1.0);
}

UIColorPtr colorWithHexString(std::string_view text) {
    auto value = scanHexInt(text);
    return value ? colorWithRGBHex(*value) : nullptr;
}

UIColorPtr randomColor() {
    // The largest value random() returns, 2^31 - 1, so each component lies from 0 to 1 inclusive.
    constexpr double kRandomMax = 2147483647.0;
    double red = static_cast<double>(random()) / kRandomMax;
    double green = static_cast<double>(random()) / kRandomMax;
    double blue = static_cast<double>(random()) / kRandomMax;
    return UIColor::colorWithRed(red, green, blue, 1.0);
}

std::array<double, 4> rgb(const UIColor& color) {
    double red, green, blue, alpha;
    if (!color.getRed(red, green, blue, alpha)) return {0, 0, 0, 0};
    return {red * 255, green * 255, blue * 255, alpha};
}

std::array<double, 4> hsb(const UIColor& color) {
    double hue, saturation, brightness, alpha;
    if (!color.getHue(hue, saturation, brightness, alpha)) return {0, 0, 0, 0};
    return {hue, saturation, brightness, 1.0};
}

std::array<double, 2> wa(const UIColor& color) {
    double white, alpha;
    if (!color.getWhite(white, alpha)) return {0, 0};
    return {white, alpha};
}

double alpha(const UIColor& color) { return color.alpha(); }

bool isRGB(const UIColor& color) { return color.model() != UIColor::Model::Pattern; }

uint32_t hex(const UIColor& color) {
    // The result of getRed is not checked here, so these zeros stand for whatever it leaves
    // unwritten.
    double red = 0, green = 0, blue = 0, alpha = 0;
    color.getRed(red, green, blue, alpha);
    return static_cast<uint32_t>(roundedComponent(red) << 16 | roundedComponent(green) << 8 | roundedComponent(blue));
}

std::string hexString(const UIColor& color) {
    char text[16];
    // Pads to six digits, so pure green prints as "00FF00"; alpha is not part of the text.
    std::snprintf(text, sizeof text, "%06X", hex(color));
    return text;
}

}  // namespace UIColor_Extend
