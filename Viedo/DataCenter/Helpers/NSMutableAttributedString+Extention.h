#pragma once
// Attributed texts with one highlighted range: an amount or a link after a
// fixed prefix. Colours are 0xRRGGBB numbers; ranges are in UTF-16 units
// and clamped to the text.
#include <cstdint>
#include <string>

#include "NSMutableAttributedString.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UTF16.h"

namespace NSMutableAttributedString_Extention {

// The grey of the text around a highlight.
inline constexpr uint32_t kCommonTextColor = 0x999999;

// The font (when given) on the whole text; `colorHighlight` on the range
// and `commonColor` on what lies before and after it.
NSMutableAttributedStringPtr attributeString(const std::string& text, const UIFontPtr& font, NSRange range,
                                             uint32_t colorHighlight, uint32_t commonColor = kCommonTextColor);
// The same without a font of its own.
NSMutableAttributedStringPtr attributeString(const std::string& text, NSRange range, uint32_t colorHighlight,
                                             uint32_t commonColor = kCommonTextColor);

// A heading that opens the text: the bold italic serif font of `textSize`
// on the range, the same font two points smaller on the rest, and `color`
// on the whole text.
NSMutableAttributedStringPtr attributeStringTextSize(const std::string& text, NSRange range, double textSize,
                                                     const UIColorPtr& color);

// "已有账号点此登录" with its last four characters (the sign-in link) in red.
NSMutableAttributedStringPtr getColorStr();

}  // namespace NSMutableAttributedString_Extention
