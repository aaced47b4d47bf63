/*
 * Edits attributed text held as a string, its UTF-16 length and a list of attribute runs.
 * Attribute edits go through changeAttributes, which splits runs at the range's ends, alters those
 * between and merges again. Insertions, deletions and plain-text replacements end in
 * replaceCharactersInRangeWithAttributedString, which changes runs, text and length together so
 * that they keep describing the same characters.
 */
#include "NSMutableAttributedString.h"

NSMutableAttributedStringPtr NSMutableAttributedString::create(const std::string& text, const NSAttributes& attributes) {
    auto string = createObject<NSMutableAttributedString>();
    string->assign(text, attributes);
    return string;
}

template <class Change>
void NSMutableAttributedString::changeAttributes(NSRange range, Change change) {
    range = clamp(range);
    if (range.length == 0) return;
    // The start is split first: a split can add a run, which would shift an index taken earlier
    // for the end. With one run of 10 units and range {3, 4}, the cuts at 3 and 7 give first 1 and
    // last 2, so only the middle run changes.
    std::size_t first = splitAt(range.location);
    std::size_t last = splitAt(NSMaxRange(range));
    for (std::size_t i = first; i < last; ++i) change(runs_[i].attributes);
    mergeRuns();
}

void NSMutableAttributedString::addAttribute(const std::string& name, const Value& value, NSRange range) {
    changeAttributes(range, [&](NSAttributes& attributes) { attributes[name] = value; });
}

void NSMutableAttributedString::addAttributes(const NSAttributes& added, NSRange range) {
    changeAttributes(range, [&](NSAttributes& attributes) {
        for (const auto& [name, value] : added) attributes[name] = value;
    });
}

void NSMutableAttributedString::setAttributes(const NSAttributes& replacement, NSRange range) {
    // Swaps the whole set, so names absent from the replacement are lost, whereas addAttributes
    // keeps them.
    changeAttributes(range, [&](NSAttributes& attributes) { attributes = replacement; });
}

void NSMutableAttributedString::removeAttribute(const std::string& name, NSRange range) {
    changeAttributes(range, [&](NSAttributes& attributes) { attributes.erase(name); });
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const std::string& text) {
    range = clamp(range);
    NSAttributes inherited;
    if (range.length > 0) inherited = attributesAtIndex(range.location);
    else if (range.location > 0) inherited = attributesAtIndex(range.location - 1);
    else inherited = attributesAtIndex(0);
    replaceCharactersInRangeWithAttributedString(range, *NSAttributedString::create(text, inherited));
}

void NSMutableAttributedString::replaceCharactersInRangeWithAttributedString(NSRange range,
                                                                             const NSAttributedString& text) {
    range = clamp(range);
    // Copy first: `text` may be this very string.
    auto insertedText = text.string();
    auto insertedRuns = runsOf(text);
    std::size_t first = splitAt(range.location);
    std::size_t last = splitAt(NSMaxRange(range));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), insertedRuns.begin(), insertedRuns.end());
    // The range counts units of the old text, as the cuts above did; the length is then recounted
    // from the new text, since later clamping and appending rely on it.
    text_ = UTF16::replacing(text_, range, insertedText);
    length_ = UTF16::length(text_);
    mergeRuns();
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString& text, std::size_t location) {
    replaceCharactersInRangeWithAttributedString({location, 0}, text);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& text) {
    replaceCharactersInRangeWithAttributedString({length_, 0}, text);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) {
    replaceCharactersInRangeWithAttributedString(range, *NSAttributedString::create(""));
}

void NSMutableAttributedString::setAttributedString(const NSAttributedString& text) {
    // Taken before assign, since `text` may be this string and would be overwritten while being
    // read.
    auto copy = text.attributedSubstringFromRange({0, text.length()});
    assign(*copy);
}

NSAttributedStringPtr NSMutableAttributedString::copy() const {
    return attributedSubstringFromRange({0, length_});
}
