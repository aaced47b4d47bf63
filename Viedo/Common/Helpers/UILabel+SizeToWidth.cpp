/*
 * Resizes a label to the measured size of its text, leaving its origin where it is.
 */
#include "Common/Helpers/UILabel+SizeToWidth.h"

#include <limits>

#include "NSString+Drawing.h"

namespace UILabel_SizeToWidth {

void sizeToWidth(const std::shared_ptr<UILabel>& label) {
    if (!label) return;
    label->setNumberOfLines(0);
    CGRect frame = label->frame();
    // The unbounded width keeps the text from wrapping, so only line breaks in the text itself can
    // start a new line.
    CGRect measured = NSString_Drawing::boundingRectWithSize(
        label->text(), CGSizeMake(std::numeric_limits<double>::max(), frame.size.height),
        NSStringDrawingTruncatesLastVisibleLine, {{NSFontAttributeName, label->font()}});
    label->setFrame(CGRectMake(frame.origin.x, frame.origin.y, measured.size.width, measured.size.height));
}

}  // namespace UILabel_SizeToWidth
