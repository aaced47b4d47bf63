/*
 * Converts between dates and text through an ICU formatter that is built on first use and kept
 * until a setting changes. Setters store their value and call changed(), which drops the kept
 * formatter; the next stringFromDate or dateFromString rebuilds it in formatter(). Getters,
 * setters and conversions hold mutex_ throughout, as formatting and parsing work on the one shared
 * ICU object. The mutex is not recursive, so code already holding it must call patternLocked() and
 * not dateFormat().
 */
#include "NSDateFormatter.h"

#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include "ICUSupport.h"

namespace {
// A value outside the enum counts as no style.
icu::DateFormat::EStyle icuStyle(NSDateFormatterStyle style) {
    switch (style) {
        case NSDateFormatterShortStyle: return icu::DateFormat::kShort;
        case NSDateFormatterMediumStyle: return icu::DateFormat::kMedium;
        case NSDateFormatterLongStyle: return icu::DateFormat::kLong;
        case NSDateFormatterFullStyle: return icu::DateFormat::kFull;
        default: return icu::DateFormat::kNone;
    }
}

// The locale's pattern for a pair of styles ("" when both are none).
std::string stylePattern(NSDateFormatterStyle dateStyle, NSDateFormatterStyle timeStyle, const NSLocale& locale) {
    if (dateStyle == NSDateFormatterNoStyle && timeStyle == NSDateFormatterNoStyle) return "";
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), ICUSupport::locale(locale)));
    // Only a SimpleDateFormat can tell its pattern. The cast also passes on a null result from
    // ICU, so both cases end in "".
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return "";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return ICUSupport::utf8(pattern);
}

// The locale's AM (index 0) or PM (index 1) symbol.
std::string localeAmPmSymbol(const NSLocale& locale, int index) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(ICUSupport::locale(locale), status);
    int32_t count = 0;
    const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
    // The status is tested before the array is read, so symbols that failed to load fall back to
    // the English ones.
    if (U_FAILURE(status) || index >= count) return index == 0 ? "AM" : "PM";
    return ICUSupport::utf8(amPm[index]);
}
}  // namespace

// Constructor and destructor are defined here because the header only declares SimpleDateFormat,
// and unique_ptr needs the full type to delete it.
NSDateFormatter::NSDateFormatter() = default;
NSDateFormatter::~NSDateFormatter() = default;

bool NSDateFormatter::init() {
    if (!NSObject::init()) return false;
    locale_ = NSLocale::currentLocale();
    timeZone_ = NSTimeZone::defaultTimeZone();
    return true;
}

// Call under mutex_: this destroys the object whose raw pointer formatter() hands out.
void NSDateFormatter::changed() { formatter_.reset(); }

// Pattern and styles are stored side by side and usesStyles_ picks one. After
// setDateFormat("yyyy") and then setDateStyle, pattern_ still holds "yyyy" but the style's pattern
// is used.
std::string NSDateFormatter::patternLocked() const {
    return usesStyles_ ? stylePattern(dateStyle_, timeStyle_, locale_) : pattern_;
}

icu::SimpleDateFormat* NSDateFormatter::formatter() const {
    if (formatter_) return formatter_.get();
    std::string pattern = patternLocked();
    // Nothing is kept on this or the failure returns below, so the next call tries again.
    if (pattern.empty()) return nullptr;

    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = ICUSupport::locale(locale_);
    auto format = std::make_unique<icu::SimpleDateFormat>(ICUSupport::unicodeString(pattern), locale, status);
    if (U_FAILURE(status)) return nullptr;
    // Always the Gregorian calendar, whatever the locale's own calendar.
    auto calendar = std::make_unique<icu::GregorianCalendar>(ICUSupport::timeZone(timeZone_).release(), locale, status);
    if (U_FAILURE(status)) return nullptr;
    // The format takes ownership of the calendar, hence release().
    format->adoptCalendar(calendar.release());
    // Must follow adoptCalendar: ICU keeps leniency in the calendar, and a new calendar starts out
    // lenient.
    format->setLenient(lenient_);
    // ICU replaces both symbols at once, so the one not set is filled in from the locale. Starting
    // from a copy of the format's own symbols keeps its month and weekday names.
    if (amSymbol_ || pmSymbol_) {
        auto symbols = std::make_unique<icu::DateFormatSymbols>(*format->getDateFormatSymbols());
        const icu::UnicodeString amPm[2] = {
            ICUSupport::unicodeString(amSymbol_ ? *amSymbol_ : localeAmPmSymbol(locale_, 0)),
            ICUSupport::unicodeString(pmSymbol_ ? *pmSymbol_ : localeAmPmSymbol(locale_, 1))};
        symbols->setAmPmStrings(amPm, 2);
        format->adoptDateFormatSymbols(symbols.release());
    }
    // Stored only once fully set up, so a half-configured formatter is never reused.
    formatter_ = std::move(format);
    return formatter_.get();
}

std::string NSDateFormatter::stringFromDate(NSDate date) const {
    std::lock_guard lock(mutex_);
    auto* format = formatter();
    if (!format) return "";
    icu::UnicodeString text;
    format->format(ICUSupport::udate(date), text);
    return ICUSupport::utf8(text);
}

std::optional<NSDate> NSDateFormatter::dateFromString(std::string_view text) const {
    std::lock_guard lock(mutex_);
    auto* format = formatter();
    if (!format || text.empty()) return std::nullopt;
    icu::UnicodeString units = ICUSupport::unicodeString(text);
    icu::ParsePosition position(0);
    UDate parsed = format->parse(units, position);
    // ICU may stop early and still report success, so the position must also reach the end. With
    // "HH:mm", the text "10:30x" stops at 5 of 6 and is refused. Positions count UTF-16 units, so
    // they are compared with the converted text, not with the UTF-8 size.
    if (position.getErrorIndex() >= 0 || position.getIndex() != units.length()) return std::nullopt;
    return ICUSupport::date(parsed);
}

std::string NSDateFormatter::dateFormat() const {
    std::lock_guard lock(mutex_);
    // Doesn't build the formatter, so a pattern ICU would reject is still returned as it was set.
    return patternLocked();
}

void NSDateFormatter::setDateFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    pattern_ = std::move(pattern);
    // The styles stay stored. With a medium date style set earlier, a later
    // setTimeStyle(NSDateFormatterShortStyle) brings back medium date plus short time and sets
    // this pattern aside.
    usesStyles_ = false;
    changed();
}

NSDateFormatterStyle NSDateFormatter::dateStyle() const {
    std::lock_guard lock(mutex_);
    return dateStyle_;
}

void NSDateFormatter::setDateStyle(NSDateFormatterStyle style) {
    std::lock_guard lock(mutex_);
    dateStyle_ = style;
    // Holds for NSDateFormatterNoStyle too: with no time style either, the pattern in effect
    // becomes empty even if one was set before.
    usesStyles_ = true;
    changed();
}

NSDateFormatterStyle NSDateFormatter::timeStyle() const {
    std::lock_guard lock(mutex_);
    return timeStyle_;
}

void NSDateFormatter::setTimeStyle(NSDateFormatterStyle style) {
    std::lock_guard lock(mutex_);
    timeStyle_ = style;
    usesStyles_ = true;
    changed();
}

NSLocale NSDateFormatter::locale() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void NSDateFormatter::setLocale(NSLocale locale) {
    std::lock_guard lock(mutex_);
    locale_ = std::move(locale);
    // The rebuild picks up the new locale's style pattern and any AM/PM symbol not set by hand; a
    // pattern from setDateFormat stays as it is.
    changed();
}

NSTimeZone NSDateFormatter::timeZone() const {
    std::lock_guard lock(mutex_);
    return timeZone_;
}

void NSDateFormatter::setTimeZone(NSTimeZone zone) {
    std::lock_guard lock(mutex_);
    timeZone_ = std::move(zone);
    changed();
}

std::string NSDateFormatter::AMSymbol() const {
    std::lock_guard lock(mutex_);
    return amSymbol_ ? *amSymbol_ : localeAmPmSymbol(locale_, 0);
}

void NSDateFormatter::setAMSymbol(std::string symbol) {
    std::lock_guard lock(mutex_);
    // An empty string still counts as set and hides the locale's symbol.
    amSymbol_ = std::move(symbol);
    changed();
}

std::string NSDateFormatter::PMSymbol() const {
    std::lock_guard lock(mutex_);
    return pmSymbol_ ? *pmSymbol_ : localeAmPmSymbol(locale_, 1);
}

void NSDateFormatter::setPMSymbol(std::string symbol) {
    std::lock_guard lock(mutex_);
    pmSymbol_ = std::move(symbol);
    changed();
}

std::vector<std::string> NSDateFormatter::weekdaySymbols() const {
    std::lock_guard lock(mutex_);
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(ICUSupport::locale(locale_), status);
    int32_t count = 0;
    const icu::UnicodeString* days = symbols.getWeekdays(count);
    // Stays empty when ICU can't load the symbols. Otherwise its eight slots give seven names, so
    // index 0 here is slot 1 there.
    std::vector<std::string> names;
    // ICU's list starts with an empty slot so that Sunday is at 1.
    for (int32_t i = 1; U_SUCCESS(status) && i < count; ++i) names.push_back(ICUSupport::utf8(days[i]));
    return names;
}

bool NSDateFormatter::isLenient() const {
    std::lock_guard lock(mutex_);
    return lenient_;
}

void NSDateFormatter::setLenient(bool lenient) {
    std::lock_guard lock(mutex_);
    lenient_ = lenient;
    // Leniency is applied only while the formatter is being built, so the kept one has to go.
    changed();
}
