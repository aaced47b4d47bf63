#pragma once
// Attributes of attributed text: a map from the attribute's name to its
// value (a font, a colour, a paragraph style, an attachment, a number, or
// anything of the caller's under a name of its own).
#include <map>
#include <memory>
#include <string>

#include "NSParagraphStyle.h"
#include "NSTextAttachment.h"
#include "UIColor.h"
#include "UIFont.h"
#include "Value.h"

using NSAttributes = std::map<std::string, Value>;

inline constexpr const char* NSFontAttributeName = "NSFont";
inline constexpr const char* NSForegroundColorAttributeName = "NSColor";
inline constexpr const char* NSBackgroundColorAttributeName = "NSBackgroundColor";
inline constexpr const char* NSParagraphStyleAttributeName = "NSParagraphStyle";
inline constexpr const char* NSAttachmentAttributeName = "NSAttachment";
inline constexpr const char* NSKernAttributeName = "NSKern";
inline constexpr const char* NSUnderlineStyleAttributeName = "NSUnderline";
inline constexpr const char* NSStrikethroughStyleAttributeName = "NSStrikethrough";
// Carried for the caller (links in labels); layout does not read it.
inline constexpr const char* NSLinkAttributeName = "NSLink";

// The character an attachment stands on.
inline constexpr char16_t NSAttachmentCharacter = 0xFFFC;

// Typed readers; null or zero when the attribute is absent or of another type.
namespace TextAttributes {

UIFontPtr font(const NSAttributes& attributes);
UIColorPtr foregroundColor(const NSAttributes& attributes);
UIColorPtr backgroundColor(const NSAttributes& attributes);
NSParagraphStylePtr paragraphStyle(const NSAttributes& attributes);
NSTextAttachmentPtr attachment(const NSAttributes& attributes);
double number(const NSAttributes& attributes, const std::string& name);

// The font text is drawn in when it names none (12-point system font).
UIFontPtr defaultFont();

}  // namespace TextAttributes
