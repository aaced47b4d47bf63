#pragma once
// ICU regular expressions over UTF-8 texts, reporting UTF-16 ranges as the
// phone does. `\w`, `\d`, `\s` and case folding follow Unicode, so `\w`
// matches CJK ideographs too. An invalid pattern yields no object (and a
// whole-string test on it answers false); nothing here throws.
// Immutable once made, so one expression may be used on any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "NSObject.h"
#include "UTF16.h"

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

enum NSRegularExpressionOptions : uint64_t {
    NSRegularExpressionCaseInsensitive = 1 << 0,
    NSRegularExpressionAllowCommentsAndWhitespace = 1 << 1,
    NSRegularExpressionIgnoreMetacharacters = 1 << 2,
    NSRegularExpressionDotMatchesLineSeparators = 1 << 3,
    NSRegularExpressionAnchorsMatchLines = 1 << 4,
    NSRegularExpressionUseUnixLineSeparators = 1 << 5,
    NSRegularExpressionUseUnicodeWordBoundaries = 1 << 6,
};

// One match: ranges[0] is the whole match, ranges[i] capture group i
// ({NSNotFound, 0} when that group took no part).
struct NSTextCheckingResult {
    std::vector<NSRange> ranges;

    NSRange range() const { return rangeAtIndex(0); }
    std::size_t numberOfRanges() const { return ranges.size(); }
    NSRange rangeAtIndex(std::size_t index) const {
        return index < ranges.size() ? ranges[index] : NSRange{NSNotFound, 0};
    }
};

class NSRegularExpression : public NSObject {
public:
    // Null when the pattern does not compile. `options` combines
    // NSRegularExpressionOptions.
    static std::shared_ptr<NSRegularExpression> regularExpressionWithPattern(std::string_view pattern,
                                                                             uint64_t options = 0);
    virtual bool initWithPattern(std::string_view pattern, uint64_t options);
    NSRegularExpression();
    ~NSRegularExpression() override;

    // Whether the whole of `text` matches `pattern`: the phone's
    // "SELF MATCHES %@" predicate. False for an invalid pattern.
    static bool textMatchesPattern(std::string_view text, std::string_view pattern, uint64_t options = 0);

    const std::string& pattern() const { return pattern_; }
    uint64_t options() const { return options_; }
    std::size_t numberOfCaptureGroups() const;

    // Searches `range` of the text (UTF-16, clamped; the whole text when
    // absent). Matches do not overlap; an empty match is reported once.
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text,
                                                      std::optional<NSRange> range = std::nullopt) const;
    std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text,
                                                           std::optional<NSRange> range = std::nullopt) const;
    std::size_t numberOfMatchesInString(std::string_view text, std::optional<NSRange> range = std::nullopt) const;
    // {NSNotFound, 0} when nothing matches.
    NSRange rangeOfFirstMatchInString(std::string_view text, std::optional<NSRange> range = std::nullopt) const;

    // Replaces every match in `range` with the template, where "$1" stands
    // for a capture group and "\$" for a dollar sign. A template naming a
    // group the pattern lacks leaves the text unchanged.
    std::string stringByReplacingMatchesInString(std::string_view text, std::string_view templ,
                                                 std::optional<NSRange> range = std::nullopt) const;

    // Whether the whole text matches.
    bool matchesEntireString(std::string_view text) const;

private:
    std::string pattern_;
    uint64_t options_ = 0;
    std::unique_ptr<icu::RegexPattern> compiled_;
};
