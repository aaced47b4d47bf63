#pragma once
// Text with attributes on its characters. The text is UTF-8; every index,
// length and range is in UTF-16 units, as on the phone. Measuring and
// drawing go through the current text layout engine.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"
#include "NSObject.h"
#include "TextAttributes.h"
#include "TextTypes.h"
#include "UTF16.h"

class NSAttributedString;
class NSMutableAttributedString;
using NSAttributedStringPtr = std::shared_ptr<NSAttributedString>;
using NSMutableAttributedStringPtr = std::shared_ptr<NSMutableAttributedString>;

class NSAttributedString : public NSObject {
public:
    static NSAttributedStringPtr create(const std::string& text, const NSAttributes& attributes = {});
    // One U+FFFC character carrying the attachment.
    static NSAttributedStringPtr attributedStringWithAttachment(const NSTextAttachmentPtr& attachment);

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }

    // The attributes at a UTF-16 index (empty past the end); the range they
    // cover unchanged is written to `effectiveRange` when given.
    NSAttributes attributesAtIndex(std::size_t index, NSRange* effectiveRange = nullptr) const;
    Value attributeAtIndex(const std::string& name, std::size_t index, NSRange* effectiveRange = nullptr) const;
    // Runs of equal attributes within `range`, in order.
    void enumerateAttributesInRange(NSRange range,
                                    const std::function<void(const NSAttributes&, NSRange)>& visit) const;
    // Runs of one attribute's value (null where absent) within `range`.
    void enumerateAttribute(const std::string& name, NSRange range,
                            const std::function<void(const Value&, NSRange)>& visit) const;

    NSAttributedStringPtr attributedSubstringFromRange(NSRange range) const;
    NSMutableAttributedStringPtr mutableCopy() const;
    bool isEqualToAttributedString(const NSAttributedString& other) const;

    // Measuring and drawing (UIKit): the size of the text as one line per
    // paragraph; the box it takes within `size` (with
    // NSStringDrawingUsesLineFragmentOrigin it wraps at size.width and keeps
    // the lines that fit in size.height); drawing into the current context.
    CGSize size() const;
    CGRect boundingRectWithSize(CGSize size, uint64_t options) const;
    void drawAtPoint(CGPoint point) const;
    void drawInRect(CGRect rect) const;
    void drawWithRect(CGRect rect, uint64_t options) const;

protected:
    struct Run {
        std::size_t length = 0;  // UTF-16 units
        NSAttributes attributes;
    };

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;  // cover the text exactly; neighbours differ

    NSRange clamp(NSRange range) const;
    // Splits runs so that a run boundary falls at `index`; returns the run
    // index that starts there.
    std::size_t splitAt(std::size_t index);
    void mergeRuns();
    void assign(const NSAttributedString& other);
    // The whole text with one set of attributes.
    void assign(const std::string& text, const NSAttributes& attributes);
    static const std::vector<Run>& runsOf(const NSAttributedString& text) { return text.runs_; }
};
