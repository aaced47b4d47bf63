#pragma once
// Small text services the whole app shares: the app version, MD5 digests,
// fixed number formats, the count text in units of ten thousand, the blank
// test and the emoji escape of comment and description texts.
//
// The emoji escape is a wire format: the server stores and sends comments
// and descriptions with every emoji (and every other multi-unit character)
// written as "[/" + four lower-case hex digits per UTF-16 unit + "/]", so
// U+1F600 travels as "[/d83dde00/]". Only escapes that decoderEmoji reads
// back are written: ASCII characters of a sequence stay outside the
// brackets (a keycap "1" U+FE0F U+20E3 gives "1[/fe0f20e3/]"), and a single
// non-emoji unit left over, such as a combining mark after a letter, is
// copied as it is. So decoderEmoji(encoderEmoji(text)) == text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Geometry.h"
#include "UIFont.h"

namespace NSString_Extension {

// The bundle's CFBundleShortVersionString.
std::string appVersion();

// printf's "%ld", "%lu", "%f" and "%lf": a negative value given to
// stringByUnsignedInt prints as its unsigned 64-bit value.
std::string stringByInt(int64_t value);
std::string stringByUnsignedInt(uint64_t value);
std::string stirngByFloat(float value);
std::string stirngByDouble(double value);

// Counts up to 10000 as plain decimals; above, in units of ten thousand
// with two decimals: 10001 -> "1.00万", 123456 -> "12.35万". A count below
// 0 (a server's slip) shows as "0".
std::string stringForCount_W(int64_t count);
std::string stringForCount_Individual(int64_t count);

// True for no text and for a text of nothing but spaces and line breaks.
bool isEmptyString(const std::optional<std::string>& text);

// 32 lower-case hex digits of the MD5 of the text's bytes before its first
// NUL.
std::string md5(std::string_view text);

// Whether the text starts with an emoji, judged from its first one or two
// UTF-16 units.
bool isContainEmojiUnicode(std::string_view text);

std::string encoderEmoji(std::string_view text);
// Turns every "[/hhhh.../]" escape back into its UTF-16 units; an escape
// that is not whole groups of four hex digits stays as it is.
std::string decoderEmoji(std::string_view text);

// The bounding size of the text in `font`, wrapped at `maxWidth`
// (line-fragment origin, not rounded); without a width, the widest a float
// can say.
CGSize sizeWithFont(const std::string& text, const UIFontPtr& font, double maxWidth);
CGSize sizeWithFont(const std::string& text, const UIFontPtr& font);

}  // namespace NSString_Extension
