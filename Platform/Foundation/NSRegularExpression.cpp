/*
 * Compiles a pattern with ICU once and uses it for searches, counts, replacements and whole-text
 * tests. Each search converts the UTF-8 text to UTF-16, makes its own matcher through matcherFor,
 * and turns what ICU finds into ranges with resultOf. Search state lives in that local matcher, so
 * the compiled pattern is only read after initWithPattern. ICU reports trouble through a status
 * code, which the methods turn into an empty, absent or unchanged result.
 */
#include "NSRegularExpression.h"

#include <algorithm>

#include <unicode/regex.h>

#include "ICUSupport.h"

namespace {
// Translates bit by bit because ICU numbers its flags differently. Options 17 (1 + 16) give
// UREGEX_CASE_INSENSITIVE and UREGEX_MULTILINE; bits not listed here are ignored.
uint32_t icuFlags(uint64_t options) {
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & NSRegularExpressionAllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options & NSRegularExpressionIgnoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options & NSRegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & NSRegularExpressionAnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & NSRegularExpressionUseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
    if (options & NSRegularExpressionUseUnicodeWordBoundaries) flags |= UREGEX_UWORD;
    return flags;
}

// A matcher over `units`, limited to `range` (clamped to the text).
std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::RegexPattern& pattern, const icu::UnicodeString& units,
                                              std::optional<NSRange> range) {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to the caller's string instead of copying it, so `units` must outlive the
    // matcher. The callers declare it first for that reason.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(units, status));
    if (U_FAILURE(status)) return nullptr;
    if (range) {
        auto length = static_cast<std::size_t>(units.length());
        std::size_t start = std::min(range->location, length);
        // Clamping against what is left after start avoids overflow in location + length. For a
        // text of 10 units, {8, 5} becomes 8 to 10, and {20, 5} becomes the empty region 10 to 10.
        std::size_t end = start + std::min(range->length, length - start);
        // By ICU's default, ^ and $ also match at the edges of this region, not just at those of
        // the text.
        matcher->region(static_cast<int64_t>(start), static_cast<int64_t>(end), status);
        if (U_FAILURE(status)) return nullptr;
    }
    return matcher;
}

NSTextCheckingResult resultOf(const icu::RegexMatcher& matcher) {
    NSTextCheckingResult result;
    // groupCount leaves out group 0, the whole match, hence the <=: a pattern with two groups
    // yields three ranges.
    for (int32_t group = 0; group <= matcher.groupCount(); ++group) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t start = matcher.start(group, status);
        int32_t end = matcher.end(group, status);
        // A group that took no part starts at -1 and still gets an entry, so that index i stays
        // group i. For (a)|(b) on "b" the ranges are {0, 1}, {NSNotFound, 0}, {0, 1}.
        if (U_FAILURE(status) || start < 0) result.ranges.push_back({NSNotFound, 0});
        else result.ranges.push_back(NSMakeRange(start, end - start));
    }
    return result;
}
}  // namespace

NSRegularExpression::NSRegularExpression() = default;
NSRegularExpression::~NSRegularExpression() = default;

std::shared_ptr<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(std::string_view pattern,
                                                                                       uint64_t options) {
    return createObject<NSRegularExpression>(
        [&](NSRegularExpression& expression) { return expression.initWithPattern(pattern, options); });
}

bool NSRegularExpression::initWithPattern(std::string_view pattern, uint64_t options) {
    if (!NSObject::init()) return false;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    compiled_.reset(icu::RegexPattern::compile(ICUSupport::unicodeString(pattern), icuFlags(options), where, status));
    // Answering false makes createObject return null, so callers of the factory do not get an
    // expression without a compiled pattern.
    if (U_FAILURE(status) || !compiled_) return false;
    pattern_ = pattern;
    options_ = options;
    return true;
}

bool NSRegularExpression::textMatchesPattern(std::string_view text, std::string_view pattern, uint64_t options) {
    // Compiles the pattern on every call; for repeated tests, keep an expression and call
    // matchesEntireString.
    auto expression = regularExpressionWithPattern(pattern, options);
    return expression && expression->matchesEntireString(text);
}

std::size_t NSRegularExpression::numberOfCaptureGroups() const {
    UErrorCode status = U_ZERO_ERROR;
    // ICU tells the group count through a matcher, so one is made without any text.
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->matcher(status));
    return U_SUCCESS(status) ? static_cast<std::size_t>(matcher->groupCount()) : 0;
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text,
                                                                       std::optional<NSRange> range) const {
    icu::UnicodeString units = ICUSupport::unicodeString(text);
    auto matcher = matcherFor(*compiled_, units, range);
    std::vector<NSTextCheckingResult> results;
    if (!matcher) return results;
    // Each find goes on from the last match and steps forward after an empty one, so the loop
    // ends: a* over "b" gives empty matches at 0 and 1.
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) results.push_back(resultOf(*matcher));
    return results;
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text,
                                                                            std::optional<NSRange> range) const {
    icu::UnicodeString units = ICUSupport::unicodeString(text);
    auto matcher = matcherFor(*compiled_, units, range);
    UErrorCode status = U_ZERO_ERROR;
    // The order matters: the matcher may be null, and the status means something only after find
    // has run.
    if (!matcher || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
    return resultOf(*matcher);
}

std::size_t NSRegularExpression::numberOfMatchesInString(std::string_view text, std::optional<NSRange> range) const {
    // Builds the full result list just to count it, so it costs as much as matchesInString.
    return matchesInString(text, range).size();
}

NSRange NSRegularExpression::rangeOfFirstMatchInString(std::string_view text, std::optional<NSRange> range) const {
    auto match = firstMatchInString(text, range);
    return match ? match->range() : NSRange{NSNotFound, 0};
}

std::string NSRegularExpression::stringByReplacingMatchesInString(std::string_view text, std::string_view templ,
                                                                  std::optional<NSRange> range) const {
    icu::UnicodeString units = ICUSupport::unicodeString(text);
    auto matcher = matcherFor(*compiled_, units, range);
    if (!matcher) return std::string(text);
    icu::UnicodeString replacement = ICUSupport::unicodeString(templ);
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    // The text before the region, between matches and after the region is
    // copied as it stands.
    while (matcher->find(status) && U_SUCCESS(status)) matcher->appendReplacement(result, replacement, status);
    // Adds what follows the last match. With \d and the template "<$0>", "a1b2c" has become
    // "a<1>b<2>" by now, and this appends the "c".
    matcher->appendTail(result);
    // A failure part way drops the partial result, so the caller gets the original text and not a
    // half-replaced one.
    return U_SUCCESS(status) ? ICUSupport::utf8(result) : std::string(text);
}

bool NSRegularExpression::matchesEntireString(std::string_view text) const {
    icu::UnicodeString units = ICUSupport::unicodeString(text);
    auto matcher = matcherFor(*compiled_, units, std::nullopt);
    UErrorCode status = U_ZERO_ERROR;
    // Unlike find, matches must reach the end of the text: \d+ on "12a" is false, while a|ab on
    // "ab" is true because the second alternative is tried.
    return matcher && matcher->matches(status) && U_SUCCESS(status);
}
