/*
 * Builds attributed texts in which one range differs from the rest in colour or font. The builders
 * that take a range first clamp it to the text, set the attribute there, then give the same
 * clamped range to addAround, which fills the parts before and after it. Highlight and rest
 * therefore never overlap, and together they cover the whole text.
 */
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"

#include <algorithm>

#include "DataCenter/Helpers/UIColor+Extend.h"

namespace NSMutableAttributedString_Extention {

namespace {

constexpr const char* kHeadingFontName = "TimesNewRomanPS-BoldItalicMT";
constexpr double kHeadingRestShrink = 2;
constexpr const char* kSignInPrompt = "已有账号点此登录";
// Counted by hand for the prompt: units 0 to 3 are the plain words, 4 to 7 the link. This range is
// used without clamping, so it must change together with the prompt.
constexpr NSRange kSignInLink{4, 4};
constexpr uint32_t kSignInLinkColor = 0xE6453C;

// Start and end are limited separately. In a text of 6 units {4, 10} becomes {4, 2}, and {9, 2}
// becomes the empty range {6, 0}.
NSRange clamped(NSRange range, std::size_t length) {
    const std::size_t start = std::min(range.location, length);
    return NSMakeRange(start, std::min(NSMaxRange(range), length) - start);
}

// Sets `value` under `name` on everything outside `range`.
void addAround(NSMutableAttributedString& text, const std::string& name, const Value& value, NSRange range) {
    // The range must already be clamped. For {4, 2} in 8 units the value goes on {0, 4} and {6,
    // 2}; a side with nothing in it is skipped.
    const std::size_t length = text.length();
    if (range.location > 0) text.addAttribute(name, value, NSMakeRange(0, range.location));
    if (NSMaxRange(range) < length) text.addAttribute(name, value, NSMakeRange(NSMaxRange(range), length - NSMaxRange(range)));
}

}  // namespace

NSMutableAttributedStringPtr attributeString(const std::string& text, const UIFontPtr& font, NSRange range,
                                             uint32_t colorHighlight, uint32_t commonColor) {
    auto attributed = NSMutableAttributedString::create(text);
    const std::size_t length = attributed->length();
    // Without a font no font attribute is set at all, which the overload without a font relies on.
    if (font) attributed->addAttribute(NSFontAttributeName, font, NSMakeRange(0, length));
    const NSRange highlight = clamped(range, length);
    attributed->addAttribute(NSForegroundColorAttributeName, UIColor_Extend::colorWithRGBHex(colorHighlight), highlight);
    addAround(*attributed, NSForegroundColorAttributeName, UIColor_Extend::colorWithRGBHex(commonColor), highlight);
    return attributed;
}

NSMutableAttributedStringPtr attributeString(const std::string& text, NSRange range, uint32_t colorHighlight,
                                             uint32_t commonColor) {
    return attributeString(text, nullptr, range, colorHighlight, commonColor);
}

NSMutableAttributedStringPtr attributeStringTextSize(const std::string& text, NSRange range, double textSize,
                                                     const UIColorPtr& color) {
    auto attributed = NSMutableAttributedString::create(text);
    const std::size_t length = attributed->length();
    const NSRange heading = clamped(range, length);
    attributed->addAttribute(NSFontAttributeName, UIFont::fontWithName(kHeadingFontName, textSize), heading);
    addAround(*attributed, NSFontAttributeName, UIFont::fontWithName(kHeadingFontName, textSize - kHeadingRestShrink),
              heading);
    if (color) attributed->addAttribute(NSForegroundColorAttributeName, color, NSMakeRange(0, length));
    return attributed;
}

NSMutableAttributedStringPtr getColorStr() {
    auto attributed = NSMutableAttributedString::create(kSignInPrompt);
    attributed->addAttribute(NSForegroundColorAttributeName, UIColor_Extend::colorWithRGBHex(kSignInLinkColor),
                             kSignInLink);
    return attributed;
}

}  // namespace NSMutableAttributedString_Extention
