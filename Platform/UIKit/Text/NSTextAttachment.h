#pragma once
// An inline image in attributed text. It stands on the character U+FFFC;
// `bounds` places it relative to the baseline (y grows upwards from the
// baseline here, as on the phone); zero bounds mean the image's own size
// sitting on the baseline.
#include <memory>

#include "Geometry.h"
#include "NSObject.h"
#include "UIImage.h"

class NSTextAttachment;
using NSTextAttachmentPtr = std::shared_ptr<NSTextAttachment>;

class NSTextAttachment : public NSObject {
public:
    static NSTextAttachmentPtr create();

    UIImagePtr image;
    CGRect bounds = CGRectZero;

    // The rectangle the attachment takes: `bounds`, or the image's size.
    CGRect effectiveBounds() const;
};
