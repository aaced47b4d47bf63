#pragma once
// Colours from the design's 0xRRGGBB numbers and hexadecimal texts, and
// colours read back as numbers.
//
// Component quotients of colorWithRGBHex are formed in single precision
// (230 / 255 as a float), so colours compare equal to the ones the design
// tools wrote down.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "UIColor.h"

namespace UIColor_Extend {

// Only the low 24 bits count; alpha 1.
UIColorPtr colorWithRGBHex(uint32_t hex);
// Six hex digits such as "e6453c": leading white space is skipped, a "0x"
// or "0X" prefix accepted, and digits are read up to the first other
// character. Null when no hex digit comes first ("#e6453c", "").
UIColorPtr colorWithHexString(std::string_view text);
// Red, green and blue drawn separately from random().
UIColorPtr randomColor();

// (red, green, blue) in 0...255 and alpha in 0...1; zeros for a pattern.
std::array<double, 4> rgb(const UIColor& color);
// (hue, saturation, brightness, 1); zeros for a pattern.
std::array<double, 4> hsb(const UIColor& color);
// (white, alpha) of a grey colour; zeros for any other.
std::array<double, 2> wa(const UIColor& color);
double alpha(const UIColor& color);
// Grey or RGB, that is not a pattern.
bool isRGB(const UIColor& color);
// 0xRRGGBB from the components, each clamped to 0...1 and rounded.
uint32_t hex(const UIColor& color);
// hex() as six upper-case digits: "E6453C".
std::string hexString(const UIColor& color);

}  // namespace UIColor_Extend
