#pragma once
// Date arithmetic, calendar tests, component getters, parsers and display
// texts for the screens: the relative time under comments ("刚刚",
// "%d分钟前", ...), today and yesterday tests behind time labels, same-day
// tests for refresh times and daily limits.
//
// Calendar work uses the current calendar and the default time zone. Day,
// hour and minute steps are fixed counts of seconds (86400, 3600, 60), not
// calendar steps, so a day across a daylight-saving change is 24 hours.
// Parsers answer nullopt for a text that does not fit their pattern.
// Stateless: every call makes its own calendar and formatters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "NSDate.h"
#include "NSDateComponents.h"

namespace NSDate_Utilities {

// Now plus or minus whole days, hours or minutes.
NSDate dateWithDaysFromNow(uint64_t days);
NSDate dateWithDaysBeforeNow(uint64_t days);
NSDate dateWithHoursFromNow(uint64_t hours);
NSDate dateWithHoursBeforeNow(uint64_t hours);
NSDate dateWithMinutesFromNow(uint64_t minutes);
NSDate dateWithMinutesBeforeNow(uint64_t minutes);
NSDate dateTomorrow();
NSDate dateYesterday();

// The text parsed with a date pattern in the current locale.
std::optional<NSDate> dateWithString(std::string_view text, std::string_view format);
// "2016-06-15T12:00:00+0800"; a trailing "Z" (or " 00:00") means GMT.
std::optional<NSDate> dateWithISO8601String(std::string_view text);
// "yyyy-MM-dd"
std::optional<NSDate> dateWithDateString(std::string_view text);
// "yyyy-MM-dd HH:mm:ss"
std::optional<NSDate> dateWithDateTimeString(std::string_view text);
// "dd MMM yyyy HH:mm:ss"
std::optional<NSDate> dateWithLongDateTimeString(std::string_view text);
// "EEE, d MMM yyyy HH:mm:ss ZZZ"; a trailing "Z" means GMT.
std::optional<NSDate> dateWithRSSDateString(std::string_view text);
// "d MMM yyyy HH:mm:ss ZZZ"; a trailing "Z" means GMT.
std::optional<NSDate> dateWithAltRSSDateString(std::string_view text);

// Same calendar day; false without a date.
bool isEqualToDateIgnoringTime(NSDate date, std::optional<NSDate> other);
bool isToday(NSDate date);
bool isTomorrow(NSDate date);
bool isYesterday(NSDate date);
// Weeks run Monday to Sunday (see weekStart).
bool isSameWeekAsDate(NSDate date, NSDate other);
bool isThisWeek(NSDate date);
bool isNextWeek(NSDate date);
bool isLastWeek(NSDate date);
bool isSameYearAsDate(NSDate date, NSDate other);
bool isThisYear(NSDate date);
bool isNextYear(NSDate date);
bool isLastYear(NSDate date);
bool isEarlierThanDate(NSDate date, NSDate other);
bool isLaterThanDate(NSDate date, NSDate other);
// By calendar day alone.
bool isEarlierThanDateIgnoringTime(NSDate date, NSDate other);
bool isLaterThanDateIgnoringTime(NSDate date, NSDate other);
// Now counts as past.
bool isPastDate(NSDate date);
bool isDateToday(NSDate date);
// Whether `date` falls on the calendar day of `other`.
bool isDateToday(NSDate date, NSDate other);
bool isDateYesterday(NSDate date);

NSDate dateByAddingDays(NSDate date, int64_t days);
NSDate dateByAddingHours(NSDate date, int64_t hours);
NSDate dateByAddingMinutes(NSDate date, int64_t minutes);
// 00:00 of the date's day.
NSDate dateAtStartOfDay(NSDate date);
NSDate midnightDate(NSDate date);
// 00:00 of the Monday on or before the date.
NSDate weekStart(NSDate date);
// The calendar difference from `other` to `date`: years down to seconds,
// weekday, week of month and week of year.
NSDateComponents componentsWithOffsetFromDate(NSDate date, NSDate other);
// Whole minutes, hours or days between the dates, cut toward zero.
int64_t minutesAfterDate(NSDate date, NSDate other);
int64_t hoursAfterDate(NSDate date, NSDate other);
int64_t daysAfterDate(NSDate date, NSDate other);
int64_t minutesBeforeDate(NSDate date, NSDate other);
int64_t hoursBeforeDate(NSDate date, NSDate other);
int64_t daysBeforeDate(NSDate date, NSDate other);
// The hour of now + 30 minutes; the date itself does not matter.
int64_t nearestHour(NSDate date);

int64_t year(NSDate date);
int64_t month(NSDate date);
int64_t day(NSDate date);
int64_t hour(NSDate date);
int64_t minute(NSDate date);
int64_t seconds(NSDate date);
// 1 = Sunday ... 7 = Saturday.
int64_t weekday(NSDate date);
// 1 = Monday ... 7 = Sunday.
int64_t weekdayNormal(NSDate date);
// Which occurrence of its weekday in the month.
int64_t weekdayOrdinal(NSDate date);
int64_t nthWeekday(NSDate date);
// Week of the month, by the calendar's week rules.
int64_t weekMonth(NSDate date);
int64_t getWeekNumber(NSDate date);
int64_t weekYear(NSDate date);
int64_t numberOfDaysInMonth(NSDate date);
int64_t monthDays(NSDate date);
NSDate firstDayOfMonth(NSDate date);
NSDate lastDayOfMonth(NSDate date);
int64_t numberOfWeeksInMonth(NSDate date);

// How long ago, in Chinese: "刚刚" under 10 s (and for the future),
// "%d秒前", "%d分钟前", "%d小时前", "昨天", "%d天前", then "yy-MM-dd HH:mm".
// Minutes, hours and days are rounded half away from zero.
std::string formatteDateShow(NSDate date);
// The same steps in English, ending with "MM/dd/yy".
std::string formattedExactRelativeDate(NSDate date);
// AM and PM written "am" and "pm".
std::string formattedDateWithFormatString(NSDate date, std::string_view format);
std::string formattedDate(NSDate date);
std::string iso8601Formatted(NSDate date);
// The locale's short time.
std::string formattedTime(NSDate date);
// "2016-06-15"
std::string dateString(NSDate date);
// "Tomorrow", "Today", "Yesterday", the weekday name up to 6 days back,
// else the short (or, for the long variant, full) date.
std::string relativeFormattedDateOnly(NSDate date);
std::string relativeLongFormattedDate(NSDate date);
// The short time today, "Yesterday", the weekday name for tomorrow and up
// to 6 days back, else the short date.
std::string relativeFormattedDate(NSDate date);
// The day as above with the short time added ("Today, <time>",
// "Yesterday, <time>", "<weekday>, <time>", "<short date>, <time>"), AM and
// PM written "am" and "pm".
std::string relativeFormattedDateTime(NSDate date);

}  // namespace NSDate_Utilities
