/*
 * Splits UTF-8 text into grapheme clusters and reports them as UTF-16 ranges. The text is
 * converted to ICU's UTF-16 string, boundaries() lists the break offsets, and rangesOf() turns
 * neighbouring offsets into ranges that the public functions count, search or walk. Nothing is
 * cached: each lookup by index segments the whole text again.
 */
#include "NSString+ComposedCharacters.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>

#include "ICUSupport.h"

namespace {
// The UTF-16 offsets where sequences begin, and the text's end.
std::vector<std::size_t> boundaries(const icu::UnicodeString& units) {
    // Starts with 0 because next() reports only the breaks after the start. Empty text leaves just
    // {0}, which makes no range.
    std::vector<std::size_t> offsets{0};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        // Without break data every unit stands alone.
        for (int32_t i = 1; i <= units.length(); ++i) offsets.push_back(static_cast<std::size_t>(i));
        return offsets;
    }
    breaks->setText(units);
    for (int32_t next = breaks->next(); next != icu::BreakIterator::DONE; next = breaks->next())
        offsets.push_back(static_cast<std::size_t>(next));
    return offsets;
}

std::vector<NSRange> rangesOf(const icu::UnicodeString& units) {
    std::vector<std::size_t> offsets = boundaries(units);
    std::vector<NSRange> ranges;
    // For "e", U+0301, "a" the offsets 0, 2, 3 give {0, 2} and {2, 1}.
    for (std::size_t i = 1; i < offsets.size(); ++i)
        ranges.push_back(NSMakeRange(offsets[i - 1], offsets[i] - offsets[i - 1]));
    return ranges;
}
}  // namespace

namespace NSString_ComposedCharacters {

std::vector<NSRange> composedCharacterRanges(std::string_view text) {
    return rangesOf(ICUSupport::unicodeString(text));
}

std::size_t composedCharacterCount(std::string_view text) { return composedCharacterRanges(text).size(); }

NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view text, std::size_t index) {
    std::vector<NSRange> ranges = composedCharacterRanges(text);
    // The ranges are in order without gaps, so the first one ending past the index holds it.
    auto holding = std::find_if(ranges.begin(), ranges.end(), [&](NSRange r) { return index < NSMaxRange(r); });
    if (holding != ranges.end()) return *holding;
    return NSMakeRange(ranges.empty() ? 0 : NSMaxRange(ranges.back()), 0);
}

NSRange rangeOfComposedCharacterSequencesForRange(std::string_view text, NSRange range) {
    NSRange first = rangeOfComposedCharacterSequenceAtIndex(text, range.location);
    if (range.length == 0) return NSMakeRange(first.location, 0);
    // The length is capped so that the sum cannot pass NSNotFound or wrap round. The index is that
    // of the last unit inside the range, hence the - 1: in the text "e", U+0301, "a", {1, 2} gives
    // index 2 and widens to {0, 3}.
    std::size_t lastIndex = range.location + std::min(range.length, NSNotFound - range.location) - 1;
    NSRange last = rangeOfComposedCharacterSequenceAtIndex(text, lastIndex);
    return NSMakeRange(first.location, NSMaxRange(last) - first.location);
}

void enumerateComposedCharacterSequences(
    std::string_view text, const std::function<void(const std::string& sequence, NSRange range, bool& stop)>& body) {
    icu::UnicodeString units = ICUSupport::unicodeString(text);
    bool stop = false;
    for (NSRange range : rangesOf(units)) {
        icu::UnicodeString sequence(units, static_cast<int32_t>(range.location), static_cast<int32_t>(range.length));
        body(ICUSupport::utf8(sequence), range, stop);
        if (stop) return;
    }
}

}  // namespace NSString_ComposedCharacters
