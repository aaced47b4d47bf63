/*
 * Colours one range of a text differently from the rest. The requested range is clamped to the
 * text first, and the coloured runs are then cut from the clamped ends, so they meet without
 * overlapping.
 */
#include "Common/Helpers/NSMutableAttributedString+Extention.h"

#include <algorithm>

#include "Common/Helpers/UIColor+Extend.h"

namespace NSMutableAttributedString_Extention {

NSMutableAttributedStringPtr attributeString(const std::string& text, const UIFontPtr& font, NSRange range,
                                             uint32_t colorHighlight, uint32_t commonColor) {
    auto attributed = NSMutableAttributedString::create(text);
    const std::size_t length = attributed->length();
    if (font) attributed->addAttribute(NSFontAttributeName, font, NSMakeRange(0, length));
    const std::size_t start = std::min(range.location, length);
    // For a text of length 10 and the range {8, 5}, start is 8 and end is min(13, 10) = 10, so the
    // highlight is {8, 2}. A range starting at 12 gives start = end = 10: an empty highlight, with
    // the common colour on {0, 10}.
    const std::size_t end = std::min(NSMaxRange(range), length);
    attributed->addAttribute(NSForegroundColorAttributeName, UIColor_Extend::colorWithRGBHex(colorHighlight),
                             NSMakeRange(start, end - start));
    auto common = UIColor_Extend::colorWithRGBHex(commonColor);
    if (start > 0) attributed->addAttribute(NSForegroundColorAttributeName, common, NSMakeRange(0, start));
    if (end < length) attributed->addAttribute(NSForegroundColorAttributeName, common, NSMakeRange(end, length - end));
    return attributed;
}

}  // namespace NSMutableAttributedString_Extention
