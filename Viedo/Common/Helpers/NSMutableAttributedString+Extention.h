#pragma once
// Attributed texts with one highlighted range: an amount or a link after a
// fixed prefix. Colours are 0xRRGGBB numbers; ranges are in UTF-16 units
// and clamped to the text.
#include <cstdint>
#include <string>

#include "NSMutableAttributedString.h"
#include "UIFont.h"
#include "UTF16.h"

namespace NSMutableAttributedString_Extention {

// The font (when given) on the whole text; `colorHighlight` on the range
// and `commonColor` on what lies before and after it.
NSMutableAttributedStringPtr attributeString(const std::string& text, const UIFontPtr& font, NSRange range,
                                             uint32_t colorHighlight, uint32_t commonColor);

}  // namespace NSMutableAttributedString_Extention
