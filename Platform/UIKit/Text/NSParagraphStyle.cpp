/*
 * Makes paragraph styles with default settings and copies them field by field.
 */
#include "NSParagraphStyle.h"

NSParagraphStylePtr NSParagraphStyle::create() {
    return createObject<NSParagraphStyle>();
}

NSParagraphStylePtr NSParagraphStyle::defaultParagraphStyle() {
    return create();
}

NSParagraphStylePtr NSParagraphStyle::copy() const {
    // A field added to the class must be copied here too, or copies fall back to its default.
    auto style = create();
    style->alignment = alignment;
    style->lineBreakMode = lineBreakMode;
    style->lineSpacing = lineSpacing;
    style->paragraphSpacing = paragraphSpacing;
    style->minimumLineHeight = minimumLineHeight;
    style->maximumLineHeight = maximumLineHeight;
    style->lineHeightMultiple = lineHeightMultiple;
    return style;
}
