#pragma once
// Measuring and drawing plain text with attributes, through the same layout
// as attributed text.
#include <string>

#include "Geometry.h"
#include "TextAttributes.h"

namespace NSString_Drawing {

// The size of the text as one line per paragraph.
CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes);
CGRect boundingRectWithSize(const std::string& text, CGSize size, uint64_t options, const NSAttributes& attributes);
void drawAtPoint(const std::string& text, CGPoint point, const NSAttributes& attributes);
void drawInRect(const std::string& text, CGRect rect, const NSAttributes& attributes);

}  // namespace NSString_Drawing
