#pragma once
// The Gregorian calendar: the fields of a date in a time zone, dates built
// from fields, calendar differences and steps, the start of a day and the
// length of a month.
//
// Week rules (first weekday, days the first week needs) come from the
// locale unless set. Weekdays count 1 = Sunday ... 7 = Saturday. Fields
// out of range are carried over, as on the phone: day 0 of a month is the
// last day of the month before. Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include <unicode/uversion.h>

#include "NSDate.h"
#include "NSDateComponents.h"
#include "NSLocale.h"
#include "NSObject.h"
#include "NSTimeZone.h"
#include "UTF16.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class NSCalendar : public NSObject {
public:
    // A Gregorian calendar in the default time zone with the current
    // locale's week rules, made afresh on every call.
    static std::shared_ptr<NSCalendar> currentCalendar() { return create(); }
    static std::shared_ptr<NSCalendar> create() { return createObject<NSCalendar>(); }
    bool init() override;

    NSTimeZone timeZone() const;
    void setTimeZone(NSTimeZone zone);
    NSLocale locale() const;
    // Also takes the locale's week rules.
    void setLocale(NSLocale locale);
    // 1 = Sunday ... 7 = Saturday.
    int64_t firstWeekday() const;
    void setFirstWeekday(int64_t weekday);
    int64_t minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int64_t days);

    // The asked units of `date`; the others stay undefined.
    NSDateComponents componentsFromDate(NSCalendarUnit units, NSDate date) const;
    int64_t component(NSCalendarUnit unit, NSDate date) const;

    // How far `to` is from `from` in the asked units, taken largest first:
    // era, year, month, weeks (week of year or of month), day, weekday (as
    // days), hour, minute, second. Each is truncated toward zero; all are
    // negative when `to` is earlier.
    NSDateComponents componentsFromDateToDate(NSCalendarUnit units, NSDate from, NSDate to) const;

    // Undefined fields start at their beginning (year 1, January, day 1,
    // midnight). nullopt when a field is beyond what a calendar can hold.
    std::optional<NSDate> dateFromComponents(const NSDateComponents& components) const;
    // Adds the defined fields, largest first; a month step keeps the day
    // where it can (31 January + 1 month = 28 or 29 February).
    std::optional<NSDate> dateByAddingComponents(const NSDateComponents& components, NSDate date) const;

    NSDate startOfDayForDate(NSDate date) const;

    // The values `smaller` takes within the `larger` unit holding `date`:
    // day in month {1, 28..31}, day in year, week of month in month, month
    // in year, weekday in week, hour in day, minute in hour, second in
    // minute. {NSNotFound, 0} for other pairs.
    NSRange rangeOfUnit(NSCalendarUnit smaller, NSCalendarUnit larger, NSDate date) const;

private:
    struct Settings {
        NSTimeZone timeZone = NSTimeZone::GMT();
        NSLocale locale = NSLocale::localeWithLocaleIdentifier("");
        int64_t firstWeekday = 1;
        int64_t minimumDaysInFirstWeek = 1;
    };
    Settings settings() const;
    // This thread's calendar for the settings, used in place (no copy), and
    // a copy of it to change.
    icu::Calendar& keptICUCalendar() const;
    std::unique_ptr<icu::Calendar> icuCalendar() const;

    mutable std::mutex mutex_;
    Settings settings_;
};
