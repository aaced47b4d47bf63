/*
 * Keeps a text beside a list of attribute runs and answers queries by walking the runs from the
 * start, adding up their lengths to find positions. Ranges are clamped first, then cut against the
 * runs by enumerateAttributesInRange, on which the single-attribute queries and substrings are
 * built. splitAt and mergeRuns serve changes to the runs: one opens a boundary, the other restores
 * the joined form that equality depends on. Measuring and drawing turn their arguments into layout
 * options and leave the rest to layoutText.
 */
#include "NSAttributedString.h"

#include <algorithm>

#include "NSMutableAttributedString.h"
#include "TextLayoutEngine.h"
#include "UIGraphics.h"

NSAttributedStringPtr NSAttributedString::create(const std::string& text, const NSAttributes& attributes) {
    auto string = createObject<NSAttributedString>();
    string->assign(text, attributes);
    return string;
}

void NSAttributedString::assign(const std::string& text, const NSAttributes& attributes) {
    text_ = text;
    length_ = UTF16::length(text);
    runs_.clear();
    // An empty text has no run at all, so the attributes given with it are not kept.
    if (length_ > 0) runs_.push_back({length_, attributes});
}

NSAttributedStringPtr NSAttributedString::attributedStringWithAttachment(const NSTextAttachmentPtr& attachment) {
    return create(UTF16::toUTF8(std::u16string(1, NSAttachmentCharacter)), {{NSAttachmentAttributeName, attachment}});
}

// Location is limited first, so the subtraction cannot go below zero and location + length is
// never summed. With a length of 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
NSRange NSAttributedString::clamp(NSRange range) const {
    std::size_t location = std::min(range.location, length_);
    std::size_t length = std::min(range.length, length_ - location);
    return {location, length};
}

NSAttributes NSAttributedString::attributesAtIndex(std::size_t index, NSRange* effectiveRange) const {
    std::size_t start = 0;
    for (const auto& run : runs_) {
        if (index < start + run.length) {
            if (effectiveRange) *effectiveRange = {start, run.length};
            return run.attributes;
        }
        start += run.length;
    }
    if (effectiveRange) *effectiveRange = {std::min(index, length_), 0};
    return {};
}

// Walks the whole text instead of stopping at the run that holds `index`, because the range of one
// value can reach over several runs on both sides. Past the end the value is null and the range is
// empty.
Value NSAttributedString::attributeAtIndex(const std::string& name, std::size_t index, NSRange* effectiveRange) const {
    Value found;
    NSRange foundRange{std::min(index, length_), 0};
    // Runs that differ only in other attributes count as one range.
    enumerateAttribute(name, {0, length_}, [&](const Value& value, NSRange range) {
        if (index >= range.location && index < NSMaxRange(range)) {
            found = value;
            foundRange = range;
        }
    });
    if (effectiveRange) *effectiveRange = foundRange;
    return found;
}

void NSAttributedString::enumerateAttributesInRange(
    NSRange range, const std::function<void(const NSAttributes&, NSRange)>& visit) const {
    range = clamp(range);
    std::size_t start = 0;
    for (const auto& run : runs_) {
        // The part of the run inside the range, in positions of the whole text. With runs of 3 and
        // 4 units and the range {2, 3}, the visits get {2, 1} and {3, 2}; a run outside gives
        // begin >= end and is skipped.
        std::size_t begin = std::max(start, range.location);
        std::size_t end = std::min(start + run.length, NSMaxRange(range));
        if (begin < end) visit(run.attributes, {begin, end - begin});
        start += run.length;
    }
}

void NSAttributedString::enumerateAttribute(const std::string& name, NSRange range,
                                            const std::function<void(const Value&, NSRange)>& visit) const {
    // One range is held back until a different value shows where it ends. A run without the
    // attribute counts as a null value, so neighbouring runs that lack it are joined as well.
    bool pending = false;
    Value current;
    NSRange currentRange;
    enumerateAttributesInRange(range, [&](const NSAttributes& attributes, NSRange runRange) {
        auto it = attributes.find(name);
        Value value = it == attributes.end() ? Value() : it->second;
        if (pending && value == current) {
            currentRange.length += runRange.length;
            return;
        }
        if (pending) visit(current, currentRange);
        pending = true;
        current = value;
        currentRange = runRange;
    });
    // The last range has no successor to push it out; an empty range never sets `pending` and so
    // gets no visit.
    if (pending) visit(current, currentRange);
}

NSAttributedStringPtr NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    range = clamp(range);
    auto result = createObject<NSAttributedString>();
    result->text_ = UTF16::substring(text_, range);
    // The clamped length is the sum of the run lengths added below, so the runs cover the new text
    // exactly.
    result->length_ = range.length;
    enumerateAttributesInRange(range, [&](const NSAttributes& attributes, NSRange runRange) {
        result->runs_.push_back({runRange.length, attributes});
    });
    return result;
}

NSMutableAttributedStringPtr NSAttributedString::mutableCopy() const {
    auto copy = NSMutableAttributedString::create("");
    copy->assign(*this);
    return copy;
}

// Comparing run by run is enough only while neighbouring runs differ: the same attributes split
// over two runs would count as unequal to one joined run.
bool NSAttributedString::isEqualToAttributedString(const NSAttributedString& other) const {
    if (text_ != other.text_ || runs_.size() != other.runs_.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].length != other.runs_[i].length || runs_[i].attributes != other.runs_[i].attributes) return false;
    }
    return true;
}

void NSAttributedString::assign(const NSAttributedString& other) {
    text_ = other.text_;
    length_ = other.length_;
    runs_ = other.runs_;
}

// Splitting a single run of 5 at index 2 leaves runs of 2 and 3 and returns 1. Index 0 returns 0
// without a split, so no empty run arises, and an index at or past the end returns the number of
// runs. Both halves carry equal attributes, so mergeRuns has to follow once the change is done.
std::size_t NSAttributedString::splitAt(std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (index == start) return i;
        if (index < start + runs_[i].length) {
            // The tail is measured before the run is shortened, as it needs the old length.
            Run tail{start + runs_[i].length - index, runs_[i].attributes};
            runs_[i].length = index - start;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return i + 1;
        }
        start += runs_[i].length;
    }
    return runs_.size();
}

void NSAttributedString::mergeRuns() {
    std::vector<Run> merged;
    for (auto& run : runs_) {
        // Empty runs go first, so that equal runs on either side of one become neighbours and
        // join.
        if (run.length == 0) continue;
        if (!merged.empty() && merged.back().attributes == run.attributes) merged.back().length += run.length;
        else merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

CGSize NSAttributedString::size() const {
    TextLayoutOptions options;
    return layoutText(*this, options)->usedSize();
}

namespace {

// Shared by measuring and drawing, so that the same size and options lead to the same layout in
// both. Without the line fragment option size.height is not used.
TextLayoutOptions drawingOptions(CGSize size, uint64_t options) {
    TextLayoutOptions layout;
    if (options & NSStringDrawingUsesLineFragmentOrigin) {
        layout.width = size.width;
        layout.height = size.height;
        layout.truncatesLastVisibleLine = (options & NSStringDrawingTruncatesLastVisibleLine) != 0;
    } else {
        // One line: the first line of the text, cut at the width.
        layout.width = size.width;
        layout.maximumNumberOfLines = 1;
        layout.truncatesLastVisibleLine = (options & NSStringDrawingTruncatesLastVisibleLine) != 0;
    }
    return layout;
}

}  // namespace

CGRect NSAttributedString::boundingRectWithSize(CGSize size, uint64_t options) const {
    auto layout = layoutText(*this, drawingOptions(size, options));
    CGSize used = layout->usedSize();
    return CGRectMake(0, 0, used.width, used.height);
}

void NSAttributedString::drawAtPoint(CGPoint point) const {
    auto context = UIGraphicsGetCurrentContext();
    // With no current context drawing does nothing, and the text is not laid out either.
    if (!context) return;
    TextLayoutOptions options;
    layoutText(*this, options)->draw(*context, point);
}

void NSAttributedString::drawInRect(CGRect rect) const {
    drawWithRect(rect, NSStringDrawingUsesLineFragmentOrigin);
}

void NSAttributedString::drawWithRect(CGRect rect, uint64_t options) const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    layoutText(*this, drawingOptions(rect.size, options))->draw(*context, rect.origin);
}
