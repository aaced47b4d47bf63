/*
 * Keeps UTF-8 text together with a selection and an optional marked range counted in UTF-16 units.
 * A view asks for the range that typing or a backspace affects, then hands it to replace, which
 * rewrites the text, moves the caret and renews or clears the mark.
 */
#include "TextEditingBuffer.h"

#include <algorithm>

#include "NSString+ComposedCharacters.h"
#include "UIPasteboard.h"

// In a text of 5 units, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}. Comparing against the
// remaining length avoids adding location and length, which could overflow.
NSRange TextEditingBuffer::clamped(NSRange range) const {
    std::size_t length = this->length();
    std::size_t location = std::min(range.location, length);
    return {location, std::min(range.length, length - location)};
}

void TextEditingBuffer::setText(const std::string& text) {
    text_ = text;
    selection_ = {length(), 0};
    marked_.reset();
}

void TextEditingBuffer::setSelectedRange(NSRange range) {
    selection_ = clamped(range);
}

NSRange TextEditingBuffer::rangeForTyping() const {
    return marked_ ? *marked_ : selection_;
}

std::optional<NSRange> TextEditingBuffer::rangeForBackspace() const {
    if (marked_) return marked_;
    if (selection_.length > 0) return selection_;
    if (selection_.location == 0) return std::nullopt;
    // Taking the whole sequence around the preceding unit keeps a surrogate pair from being cut in
    // half.
    return NSString_ComposedCharacters::rangeOfComposedCharacterSequenceAtIndex(text_, selection_.location - 1);
}

void TextEditingBuffer::replace(NSRange range, const std::string& replacement, bool marked) {
    range = clamped(range);
    text_ = UTF16::replacing(text_, range, replacement);
    std::size_t inserted = UTF16::length(replacement);
    selection_ = {range.location + inserted, 0};
    // Marking two units at 3 gives the mark {3, 2} and the caret 5. An empty composition leaves no
    // mark, so typing falls back to the caret.
    if (marked && inserted > 0) marked_ = NSRange{range.location, inserted};
    else marked_.reset();
}

void TextEditingBuffer::selectWord() {
    std::u16string units = UTF16::fromUTF8(text_);
    auto isWord = [&](std::size_t index) {
        char16_t unit = units[index];
        // Counting all units above 0x7F as word units keeps both halves of a surrogate pair in the
        // same word.
        return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
               unit > 0x7F;
    };
    std::size_t start = std::min(selection_.location, units.size());
    std::size_t end = start;
    while (start > 0 && isWord(start - 1)) --start;
    while (end < units.size() && isWord(end)) ++end;
    // No word touches the caret, so the character after it is taken, or the one before it at the
    // end of the text. Empty text leaves the selection alone.
    if (start == end) {
        if (end < units.size()) selection_ = NSString_ComposedCharacters::rangeOfComposedCharacterSequenceAtIndex(text_, end);
        else if (start > 0) selection_ = NSString_ComposedCharacters::rangeOfComposedCharacterSequenceAtIndex(text_, start - 1);
        return;
    }
    // In "hi you" with the caret at 4, the scans stop at 3 and 6, which selects {3, 3}.
    selection_ = {start, end - start};
}

std::optional<bool> TextEditingBuffer::canPerformEditAction(const std::string& action, bool secure, bool editable) const {
    if (action == "cut:") return editable && !secure && selection_.length > 0;
    if (action == "copy:") return !secure && selection_.length > 0;
    if (action == "paste:") return editable && UIPasteboard::generalPasteboard()->hasStrings();
    if (action == "select:") return !text_.empty() && selection_.length == 0;
    if (action == "selectAll:") return !text_.empty() && selection_.length < length();
    return std::nullopt;
}
