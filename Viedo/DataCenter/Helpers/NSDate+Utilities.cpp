/*
 * Creates, compares, shifts and prints dates using the current calendar. Calendar questions reduce
 * a date to year, month and day with calendarDay and build midnights again with dateOnDay, while
 * shifts and differences work in plain seconds, with 86400 to a day. Relative texts first pick a
 * step, either by elapsed time in ageOf or by calendar day in relativeDay, and then word it.
 * Output by pattern reuses formatters kept per thread; parsing and output by style make a new one
 * on each call.
 */
#include "DataCenter/Helpers/NSDate+Utilities.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "NSCalendar.h"
#include "NSDateFormatter.h"
#include "NSLocale.h"
#include "NSTimeZone.h"

namespace {
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kWeek = 604800;

int64_t component(NSCalendarUnit unit, NSDate date) { return NSCalendar::currentCalendar()->component(unit, date); }

// (year, month, day) for ordering by calendar day.
std::tuple<int64_t, int64_t, int64_t> calendarDay(NSDate date) {
    NSDateComponents c =
        NSCalendar::currentCalendar()->componentsFromDate(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, date);
    return {c.year, c.month, c.day};
}

// The date at 00:00 of year, month and day, carrying fields out of range
// (day 0 is the last day of the month before).
NSDate dateOnDay(int64_t year, int64_t month, int64_t day, NSDate fallback) {
    NSDateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    // When the calendar can make no date of the fields, the caller gets its fallback back, time of
    // day included.
    return NSCalendar::currentCalendar()->dateFromComponents(c).value_or(fallback);
}

std::shared_ptr<NSDateFormatter> formatterWithPattern(std::string_view pattern) {
    auto formatter = NSDateFormatter::create();
    formatter->setDateFormat(std::string(pattern));
    return formatter;
}

std::shared_ptr<NSDateFormatter> formatterWithStyles(NSDateFormatterStyle dateStyle, NSDateFormatterStyle timeStyle) {
    auto formatter = NSDateFormatter::create();
    formatter->setDateStyle(dateStyle);
    formatter->setTimeStyle(timeStyle);
    return formatter;
}

// Swaps `zoneText` for "GMT" only at the very end: "2024-05-01T10:00:00Z" becomes
// "2024-05-01T10:00:00GMT", which the zone field of the parsing patterns can read. Other texts
// come back unchanged. The length is tested first because the unsigned subtraction would wrap
// around on a shorter text.
std::string withTrailingZoneAsGMT(std::string_view text, std::string_view zoneText) {
    std::string result(text);
    if (result.size() >= zoneText.size() && result.compare(result.size() - zoneText.size(), zoneText.size(), zoneText) == 0)
        result.replace(result.size() - zoneText.size(), zoneText.size(), "GMT");
    return result;
}

std::string ofNumber(const char* format, int64_t number) {
    char buffer[64];
    // The formats use %d, so the count has to be passed as an int. A longer result would be cut at
    // the buffer's end, not written past it.
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(number));
    return buffer;
}

// How long ago a date was, in the steps both relative-time texts share.
struct Age {
    enum Step { JustNow, Seconds, Minutes, Hours, Yesterday, Days, Older } step;
    int64_t count;
};

// Each unit is rounded from the rounded one before it. 90 seconds are 1.5 minutes and give 2
// minutes; 3570 seconds are 59.5 minutes, round to 60 and so become 1 hour; 36 hours give 2 days;
// 6.5 days round to 7 and are Older. Seconds are truncated instead, so 59.9 gives 59. A date in
// the future has a negative age and counts as JustNow.
Age ageOf(NSDate date) {
    double elapsed = NSDate::now().timeIntervalSinceDate(date);
    if (elapsed < 10) return {Age::JustNow, 0};
    if (elapsed < 60) return {Age::Seconds, static_cast<int64_t>(elapsed)};
    double minutes = std::round(elapsed / kMinute);
    if (minutes < 60) return {Age::Minutes, static_cast<int64_t>(minutes)};
    double hours = std::round(minutes / 60);
    if (hours < 24) return {Age::Hours, static_cast<int64_t>(hours)};
    double days = std::round(hours / 24);
    // Decided by elapsed time, not by the calendar: 24 to 35 rounded hours give 1.
    if (days == 1) return {Age::Yesterday, 1};
    if (days <= 6) return {Age::Days, static_cast<int64_t>(days)};
    return {Age::Older, 0};
}

// Which of tomorrow (1), today (0) and the six days before (-1 ... -6) the
// date falls on.
std::optional<int> relativeDay(NSDate date) {
    NSDate now = NSDate::now();
    // Ends at six days back, because a date seven days back would carry today's weekday name.
    for (int offset = 1; offset >= -6; --offset) {
        if (NSDate_Utilities::isEqualToDateIgnoringTime(date, NSDate_Utilities::dateByAddingDays(now, offset)))
            return offset;
    }
    return std::nullopt;
}

std::string weekdayName(NSDate date, const NSDateFormatter& formatter) {
    auto symbols = formatter.weekdaySymbols();
    // Weekdays count from 1 for Sunday while the names start at index 0. A weekday of 0 would wrap
    // to a huge index, which the bounds test below turns into an empty name.
    auto index = static_cast<std::size_t>(NSDate_Utilities::weekday(date) - 1);
    return index < symbols.size() ? symbols[index] : std::string();
}

// "Tomorrow", "Today", "Yesterday", a weekday name, or the date in
// `fallbackStyle`.
std::string relativeDayText(NSDate date, NSDateFormatterStyle fallbackStyle) {
    auto formatter = formatterWithStyles(fallbackStyle, NSDateFormatterNoStyle);
    std::optional<int> offset = relativeDay(date);
    if (!offset) return formatter->stringFromDate(date);
    switch (*offset) {
    case 1: return "Tomorrow";
    case 0: return "Today";
    case -1: return "Yesterday";
    default: return weekdayName(date, *formatter);
    }
}
}  // namespace

namespace NSDate_Utilities {

NSDate dateWithDaysFromNow(uint64_t days) { return NSDate::dateWithTimeIntervalSinceNow(kDay * double(days)); }
// The minus belongs to the floating-point constant; negating the unsigned count itself would wrap
// around.
NSDate dateWithDaysBeforeNow(uint64_t days) { return NSDate::dateWithTimeIntervalSinceNow(-kDay * double(days)); }
NSDate dateWithHoursFromNow(uint64_t hours) { return NSDate::dateWithTimeIntervalSinceNow(kHour * double(hours)); }
NSDate dateWithHoursBeforeNow(uint64_t hours) { return NSDate::dateWithTimeIntervalSinceNow(-kHour * double(hours)); }
NSDate dateWithMinutesFromNow(uint64_t minutes) {
    return NSDate::dateWithTimeIntervalSinceNow(kMinute * double(minutes));
}
NSDate dateWithMinutesBeforeNow(uint64_t minutes) {
    return NSDate::dateWithTimeIntervalSinceNow(-kMinute * double(minutes));
}
NSDate dateTomorrow() { return dateWithDaysFromNow(1); }
NSDate dateYesterday() { return dateWithDaysBeforeNow(1); }

std::optional<NSDate> dateWithString(std::string_view text, std::string_view format) {
    return formatterWithPattern(format)->dateFromString(text);
}

std::optional<NSDate> dateWithISO8601String(std::string_view text) {
    // " 00:00" has a space where an offset's sign would stand. It and "Z" both become "GMT", so
    // one pattern reads either form; after the first replacement the text no longer ends in "Z",
    // and the second does nothing.
    std::string normalized = withTrailingZoneAsGMT(text, " 00:00");
    normalized = withTrailingZoneAsGMT(normalized, "Z");
    return dateWithString(normalized, "yyyy-MM-dd'T'HH:mm:ssZZZ");
}

std::optional<NSDate> dateWithDateString(std::string_view text) { return dateWithString(text, "yyyy-MM-dd"); }

std::optional<NSDate> dateWithDateTimeString(std::string_view text) {
    return dateWithString(text, "yyyy-MM-dd HH:mm:ss");
}

std::optional<NSDate> dateWithLongDateTimeString(std::string_view text) {
    return dateWithString(text, "dd MMM yyyy HH:mm:ss");
}

std::optional<NSDate> dateWithRSSDateString(std::string_view text) {
    return dateWithString(withTrailingZoneAsGMT(text, "Z"), "EEE, d MMM yyyy HH:mm:ss ZZZ");
}

std::optional<NSDate> dateWithAltRSSDateString(std::string_view text) {
    return dateWithString(withTrailingZoneAsGMT(text, "Z"), "d MMM yyyy HH:mm:ss ZZZ");
}

bool isEqualToDateIgnoringTime(NSDate date, std::optional<NSDate> other) {
    return other && calendarDay(date) == calendarDay(*other);
}

bool isToday(NSDate date) { return isEqualToDateIgnoringTime(date, NSDate::now()); }
bool isTomorrow(NSDate date) { return isEqualToDateIgnoringTime(date, dateTomorrow()); }
bool isYesterday(NSDate date) { return isEqualToDateIgnoringTime(date, dateYesterday()); }

// Compares the Mondays instead of week numbers, so a week across New Year stays whole: 31 December
// 2024 and 1 January 2025 both lead to Monday, 30 December 2024.
bool isSameWeekAsDate(NSDate date, NSDate other) {
    return isEqualToDateIgnoringTime(weekStart(date), weekStart(other));
}

bool isThisWeek(NSDate date) { return isSameWeekAsDate(date, NSDate::now()); }
bool isNextWeek(NSDate date) { return isSameWeekAsDate(date, NSDate::dateWithTimeIntervalSinceNow(kWeek)); }
bool isLastWeek(NSDate date) { return isSameWeekAsDate(date, NSDate::dateWithTimeIntervalSinceNow(-kWeek)); }

bool isSameYearAsDate(NSDate date, NSDate other) {
    auto calendar = NSCalendar::currentCalendar();  // one calendar for both years
    return calendar->component(NSCalendarUnitYear, date) == calendar->component(NSCalendarUnitYear, other);
}
bool isThisYear(NSDate date) {
    // Every video's publish time asks, so the bounds of the current year
    // are kept while the clock stays within them and the zone is the same.
    struct YearBounds {
        NSTimeZone zone = NSTimeZone::GMT();
        NSDate start, end;
        bool made = false;
    };
    // One copy per thread, so the bounds need no lock.
    thread_local YearBounds kept;
    NSDate now = NSDate::now();
    NSTimeZone zone = NSTimeZone::defaultTimeZone();
    // The range includes its start and excludes its end. The bounds are made again on first use,
    // after a change of zone, and when the clock has left the year in either direction.
    if (!kept.made || !(kept.zone == zone) || now < kept.start || !(now < kept.end)) {
        int64_t thisYear = year(now);
        // In 2024 the bounds are 1 January 2024 and 1 January 2025, both at midnight. If the end
        // cannot be made, dateOnDay answers `now`, which fails the test below.
        kept = {zone, dateOnDay(thisYear, 1, 1, now), dateOnDay(thisYear + 1, 1, 1, now), true};
        // A year no calendar can hold: asked afresh each time.
        if (!(kept.start <= now && now < kept.end)) {
            kept.made = false;
            return isSameYearAsDate(date, now);
        }
    }
    return kept.start <= date && date < kept.end;
}
bool isNextYear(NSDate date) { return year(date) == year(NSDate::now()) + 1; }
bool isLastYear(NSDate date) { return year(date) == year(NSDate::now()) - 1; }

bool isEarlierThanDate(NSDate date, NSDate other) { return date < other; }
bool isLaterThanDate(NSDate date, NSDate other) { return date > other; }
// The tuples compare year first, then month, then day, so 31 January comes before 1 February.
bool isEarlierThanDateIgnoringTime(NSDate date, NSDate other) { return calendarDay(date) < calendarDay(other); }
bool isLaterThanDateIgnoringTime(NSDate date, NSDate other) { return calendarDay(date) > calendarDay(other); }

// A date equal to the current moment counts as past.
bool isPastDate(NSDate date) { return !(date > NSDate::now()); }
bool isDateToday(NSDate date) { return isDateToday(date, NSDate::now()); }
bool isDateToday(NSDate date, NSDate other) { return midnightDate(date) == midnightDate(other); }
bool isDateYesterday(NSDate date) { return isDateToday(date, dateYesterday()); }

// Adds elapsed time, not calendar days: where a day has 23 or 25 hours because of daylight saving,
// the clock time of the result shifts by an hour.
NSDate dateByAddingDays(NSDate date, int64_t days) { return date.dateByAddingTimeInterval(kDay * double(days)); }
NSDate dateByAddingHours(NSDate date, int64_t hours) { return date.dateByAddingTimeInterval(kHour * double(hours)); }
NSDate dateByAddingMinutes(NSDate date, int64_t minutes) {
    return date.dateByAddingTimeInterval(kMinute * double(minutes));
}

NSDate dateAtStartOfDay(NSDate date) { return midnightDate(date); }

NSDate midnightDate(NSDate date) {
    auto [y, m, d] = calendarDay(date);
    return dateOnDay(y, m, d, date);
}

NSDate weekStart(NSDate date) {
    auto [y, m, d] = calendarDay(date);
    // Monday is weekday 2 and gives 0; Sunday is 1 and gives (1 - 2 + 7) % 7 = 6. The added 7
    // matters because % keeps a negative sign in C++.
    int64_t daysSinceMonday = (weekday(date) - 2 + 7) % 7;
    // The day may fall to 0 or below, which dateOnDay carries back: for Wednesday, 1 January 2025,
    // it is 1 - 2 = -1, meaning 30 December.
    return dateOnDay(y, m, d - daysSinceMonday, date);
}

NSDateComponents componentsWithOffsetFromDate(NSDate date, NSDate other) {
    NSCalendarUnit units = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                           NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday |
                           NSCalendarUnitWeekOfMonth | NSCalendarUnitWeekOfYear;
    // `other` is the start and `date` the end, so the fields are positive when `date` is the later
    // one.
    return NSCalendar::currentCalendar()->componentsFromDateToDate(units, other, date);
}

// The cast drops the fraction towards zero: 119 seconds give 1, -119 give -1, and less than a
// minute either way gives 0. The hour and day versions work alike, and the "before" versions swap
// the two dates.
int64_t minutesAfterDate(NSDate date, NSDate other) {
    return static_cast<int64_t>(date.timeIntervalSinceDate(other) / kMinute);
}
int64_t hoursAfterDate(NSDate date, NSDate other) {
    return static_cast<int64_t>(date.timeIntervalSinceDate(other) / kHour);
}
// Counts full spans of 24 hours, not midnights passed: from 23:00 to 01:00 the next day is 0.
int64_t daysAfterDate(NSDate date, NSDate other) { return static_cast<int64_t>(date.timeIntervalSinceDate(other) / kDay); }
int64_t minutesBeforeDate(NSDate date, NSDate other) { return minutesAfterDate(other, date); }
int64_t hoursBeforeDate(NSDate date, NSDate other) { return hoursAfterDate(other, date); }
int64_t daysBeforeDate(NSDate date, NSDate other) { return daysAfterDate(other, date); }

// Reading the hour half an hour from now rounds it: at 10:29 the answer is 10, at 10:30 it is 11,
// and at 23:40 it is 0.
int64_t nearestHour(NSDate) { return hour(NSDate::dateWithTimeIntervalSinceNow(kHour / 2)); }

int64_t year(NSDate date) { return component(NSCalendarUnitYear, date); }
int64_t month(NSDate date) { return component(NSCalendarUnitMonth, date); }
int64_t day(NSDate date) { return component(NSCalendarUnitDay, date); }
int64_t hour(NSDate date) { return component(NSCalendarUnitHour, date); }
int64_t minute(NSDate date) { return component(NSCalendarUnitMinute, date); }
int64_t seconds(NSDate date) { return component(NSCalendarUnitSecond, date); }
int64_t weekday(NSDate date) { return component(NSCalendarUnitWeekday, date); }

// Renumbers the week to run from Monday as 1 to Sunday as 7: Sunday's 1 becomes 7, Monday's 2
// becomes 1 and Saturday's 7 becomes 6.
int64_t weekdayNormal(NSDate date) {
    int64_t sundayFirst = weekday(date);
    return sundayFirst == 1 ? 7 : sundayFirst - 1;
}

int64_t weekdayOrdinal(NSDate date) { return component(NSCalendarUnitWeekdayOrdinal, date); }
int64_t nthWeekday(NSDate date) { return weekdayOrdinal(date); }
int64_t weekMonth(NSDate date) { return component(NSCalendarUnitWeekOfMonth, date); }
// The number counts within the month; weekYear gives the one within the year.
int64_t getWeekNumber(NSDate date) { return weekMonth(date); }
int64_t weekYear(NSDate date) { return component(NSCalendarUnitWeekOfYear, date); }

int64_t numberOfDaysInMonth(NSDate date) {
    auto [y, m, d] = calendarDay(date);
    // Day 0 of the next month is the last day of this one: for February 2024 that is month 3, day
    // 0, so 29. December asks for month 13, which carries into the next year and back to 31
    // December.
    return day(dateOnDay(y, m + 1, 0, date));
}

int64_t monthDays(NSDate date) { return numberOfDaysInMonth(date); }

NSDate firstDayOfMonth(NSDate date) {
    auto [y, m, d] = calendarDay(date);
    return dateOnDay(y, m, 1, date);
}

// Answers midnight at the start of the last day, not the month's final moment.
NSDate lastDayOfMonth(NSDate date) {
    auto [y, m, d] = calendarDay(date);
    return dateOnDay(y, m + 1, 0, date);
}

int64_t numberOfWeeksInMonth(NSDate date) {
    // Subtracting the first day's number matters because a calendar may count a short first week
    // as 0: weeks 0 to 4 give 4 - 0 + 1 = 5, just as weeks 1 to 5 do.
    return weekMonth(lastDayOfMonth(date)) - weekMonth(firstDayOfMonth(date)) + 1;
}

std::string formatteDateShow(NSDate date) {
    Age age = ageOf(date);
    switch (age.step) {
    case Age::JustNow: return "刚刚";
    case Age::Seconds: return ofNumber("%d秒前", age.count);
    case Age::Minutes: return ofNumber("%d分钟前", age.count);
    case Age::Hours: return ofNumber("%d小时前", age.count);
    case Age::Yesterday: return "昨天";
    case Age::Days: return ofNumber("%d天前", age.count);
    case Age::Older: break;
    }
    return formattedDateWithFormatString(date, "yy-MM-dd HH:mm");
}

std::string formattedExactRelativeDate(NSDate date) {
    Age age = ageOf(date);
    switch (age.step) {
    case Age::JustNow: return "just now";
    case Age::Seconds: return ofNumber("%d seconds ago", age.count);
    // Only minutes and hours can have a count of 1 here: seconds start at 10, and a single day is
    // the Yesterday step.
    case Age::Minutes: return ofNumber(age.count == 1 ? "%d minute ago" : "%d minutes ago", age.count);
    case Age::Hours: return ofNumber(age.count == 1 ? "%d hour ago" : "%d hours ago", age.count);
    case Age::Yesterday: return "yesterday";
    case Age::Days: return ofNumber("%d days ago", age.count);
    case Age::Older: break;
    }
    return formattedDateWithFormatString(date, "MM/dd/yy");
}

std::string formattedDateWithFormatString(NSDate date, std::string_view format) {
    // Making a formatter is far dearer than using one (ICU builds its
    // pattern, symbols and calendar), and lists format a date per row: each
    // thread keeps one per pattern, locale and time zone.
    constexpr std::size_t kMostFormatters = 32;
    thread_local std::map<std::string, std::shared_ptr<NSDateFormatter>> formatters;
    // Locale and zone are part of the key, so a change of either while the app runs picks another
    // formatter instead of one made for the old setting.
    std::string key = std::string(format) + '\n' + NSLocale::currentLocale().localeIdentifier() + '\n' +
                      NSTimeZone::defaultTimeZone().name();
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        // The whole map is dropped before the new entry goes in, so it holds at most 32 formatters
        // and `found` is then set to the fresh one.
        if (formatters.size() >= kMostFormatters) formatters.clear();
        auto formatter = formatterWithPattern(format);
        formatter->setAMSymbol("am");
        formatter->setPMSymbol("pm");
        found = formatters.emplace(std::move(key), std::move(formatter)).first;
    }
    return found->second->stringFromDate(date);
}

std::string formattedDate(NSDate date) { return formattedDateWithFormatString(date, "EEE, d MMM 'at' h:mma"); }

// A single Z prints the zone as an offset without a colon, such as +0800.
std::string iso8601Formatted(NSDate date) { return formattedDateWithFormatString(date, "yyyy-MM-dd'T'HH:mm:ssZ"); }

std::string formattedTime(NSDate date) {
    return formatterWithStyles(NSDateFormatterNoStyle, NSDateFormatterShortStyle)->stringFromDate(date);
}

// Prints the numbers itself, without a formatter, so the digits and their order do not depend on
// the locale: 5 March 2024 gives "2024-03-05".
std::string dateString(NSDate date) {
    auto [y, m, d] = calendarDay(date);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%ld-%02ld-%02ld", static_cast<long>(y), static_cast<long>(m),
                  static_cast<long>(d));
    return buffer;
}

std::string relativeFormattedDateOnly(NSDate date) { return relativeDayText(date, NSDateFormatterShortStyle); }

std::string relativeLongFormattedDate(NSDate date) { return relativeDayText(date, NSDateFormatterFullStyle); }

// Today's dates show just the time. Tomorrow and the days two to six back get their weekday name,
// and dates outside relativeDay's range the short date.
std::string relativeFormattedDate(NSDate date) {
    auto formatter = formatterWithStyles(NSDateFormatterShortStyle, NSDateFormatterNoStyle);
    std::optional<int> offset = relativeDay(date);
    if (!offset) return formatter->stringFromDate(date);
    if (*offset == 0) return formattedTime(date);
    if (*offset == -1) return "Yesterday";
    return weekdayName(date, *formatter);
}

std::string relativeFormattedDateTime(NSDate date) {
    auto timeFormatter = formatterWithStyles(NSDateFormatterNoStyle, NSDateFormatterShortStyle);
    timeFormatter->setAMSymbol("am");
    timeFormatter->setPMSymbol("pm");
    // Made before the day is chosen, because every branch below appends it.
    std::string time = timeFormatter->stringFromDate(date);
    std::optional<int> offset = relativeDay(date);
    if (!offset) {
        auto dateFormatter = formatterWithStyles(NSDateFormatterShortStyle, NSDateFormatterNoStyle);
        return dateFormatter->stringFromDate(date) + ", " + time;
    }
    if (*offset == 0) return "Today, " + time;
    if (*offset == -1) return "Yesterday, " + time;
    return weekdayName(date, *timeFormatter) + ", " + time;
}

}  // namespace NSDate_Utilities
