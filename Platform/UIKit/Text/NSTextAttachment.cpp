/*
 * Makes inline image attachments and works out the rectangle they take.
 */
#include "NSTextAttachment.h"

NSTextAttachmentPtr NSTextAttachment::create() {
    return createObject<NSTextAttachment>();
}

CGRect NSTextAttachment::effectiveBounds() const {
    // Bounds with only an offset set count as empty, so the offset is dropped.
    if (!CGRectIsEmpty(bounds)) return bounds;
    if (!image) return CGRectZero;
    CGSize size = image->size();
    return CGRectMake(0, 0, size.width, size.height);
}
