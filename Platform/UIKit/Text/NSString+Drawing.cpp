/*
 * Wraps plain text and one set of attributes in a temporary attributed string, then hands the
 * measuring or drawing to it, so each call builds that string anew and both kinds of text give the
 * same results.
 */
#include "NSString+Drawing.h"

#include "NSAttributedString.h"

namespace NSString_Drawing {

CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes) {
    return NSAttributedString::create(text, attributes)->size();
}

CGRect boundingRectWithSize(const std::string& text, CGSize size, uint64_t options, const NSAttributes& attributes) {
    return NSAttributedString::create(text, attributes)->boundingRectWithSize(size, options);
}

void drawAtPoint(const std::string& text, CGPoint point, const NSAttributes& attributes) {
    NSAttributedString::create(text, attributes)->drawAtPoint(point);
}

void drawInRect(const std::string& text, CGRect rect, const NSAttributes& attributes) {
    NSAttributedString::create(text, attributes)->drawInRect(rect);
}

}  // namespace NSString_Drawing
