#pragma once
// Paragraph settings of attributed text: alignment, line breaking and
// spacing. Plain data; a style set on a text should not be changed after.
#include <memory>

#include "NSObject.h"
#include "TextTypes.h"

class NSParagraphStyle;
using NSParagraphStylePtr = std::shared_ptr<NSParagraphStyle>;

class NSParagraphStyle : public NSObject {
public:
    static NSParagraphStylePtr create();
    static NSParagraphStylePtr defaultParagraphStyle();
    NSParagraphStylePtr copy() const;

    NSTextAlignment alignment = NSTextAlignmentNatural;
    NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;
    double lineSpacing = 0;       // added between the lines of a paragraph
    double paragraphSpacing = 0;  // added after each paragraph but the last
    double minimumLineHeight = 0;  // 0: no minimum
    double maximumLineHeight = 0;  // 0: no maximum
    double lineHeightMultiple = 0;  // 0: the font's own line height
};

// The mutable style is the same plain data here.
using NSMutableParagraphStyle = NSParagraphStyle;
