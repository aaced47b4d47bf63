#pragma once
// Dates to texts and back with ICU's date patterns, as on the phone:
// "yyyy" is the calendar year and "YYYY" the week-based year (which differs
// in the last days of December and the first of January), "a" is the
// AM/PM symbol, quoted text is literal.
//
// A new formatter uses the current locale and the default time zone at the
// moment it is made. With neither a pattern nor a style it formats to "" and
// parses nothing. Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "NSDate.h"
#include "NSLocale.h"
#include "NSObject.h"
#include "NSTimeZone.h"

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

enum NSDateFormatterStyle : int64_t {
    NSDateFormatterNoStyle = 0,
    NSDateFormatterShortStyle = 1,
    NSDateFormatterMediumStyle = 2,
    NSDateFormatterLongStyle = 3,
    NSDateFormatterFullStyle = 4,
};

class NSDateFormatter : public NSObject {
public:
    static std::shared_ptr<NSDateFormatter> create() { return createObject<NSDateFormatter>(); }
    bool init() override;
    NSDateFormatter();
    ~NSDateFormatter() override;

    std::string stringFromDate(NSDate date) const;
    // The whole text must fit the pattern; nullopt otherwise.
    std::optional<NSDate> dateFromString(std::string_view text) const;

    // The pattern in effect: the one set last, or the locale's pattern for
    // the date and time styles when those were set last.
    std::string dateFormat() const;
    void setDateFormat(std::string pattern);
    NSDateFormatterStyle dateStyle() const;
    void setDateStyle(NSDateFormatterStyle style);
    NSDateFormatterStyle timeStyle() const;
    void setTimeStyle(NSDateFormatterStyle style);

    NSLocale locale() const;
    void setLocale(NSLocale locale);
    NSTimeZone timeZone() const;
    void setTimeZone(NSTimeZone zone);

    // The locale's symbols unless set.
    std::string AMSymbol() const;
    void setAMSymbol(std::string symbol);
    std::string PMSymbol() const;
    void setPMSymbol(std::string symbol);

    // Sunday first, in the formatter's locale.
    std::vector<std::string> weekdaySymbols() const;

    // Off by default: fields out of range ("02-30") and malformed numbers
    // fail to parse.
    bool isLenient() const;
    void setLenient(bool lenient);

private:
    // The ICU formatter for the current settings, built after a setter has
    // changed them; null when no pattern is in effect. Call under mutex_.
    icu::SimpleDateFormat* formatter() const;
    std::string patternLocked() const;
    // Drops the built ICU formatter after a setting changed.
    void changed();

    mutable std::mutex mutex_;
    std::string pattern_;
    bool usesStyles_ = false;
    NSDateFormatterStyle dateStyle_ = NSDateFormatterNoStyle;
    NSDateFormatterStyle timeStyle_ = NSDateFormatterNoStyle;
    NSLocale locale_ = NSLocale::localeWithLocaleIdentifier("");
    NSTimeZone timeZone_ = NSTimeZone::GMT();
    std::optional<std::string> amSymbol_;
    std::optional<std::string> pmSymbol_;
    bool lenient_ = false;
    mutable std::unique_ptr<icu::SimpleDateFormat> formatter_;
};
