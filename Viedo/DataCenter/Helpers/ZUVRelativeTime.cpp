/*
 * Turns a server time in seconds into the short text a screen shows. The number is first made a
 * date within the calendar's range; the tests for this year, yesterday and today then run in that
 * order and the first that decides picks the wording. A date of this year that is neither day
 * falls through to month, day and clock time.
 */
#include "DataCenter/Helpers/ZUVRelativeTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "NSDate.h"
#include "NSDateComponents.h"
#include "NSDateFormatter.h"
#include "NSLocale.h"
#include "NSTimeZone.h"

namespace {

// A server time as a date the calendar can work with: no number counts as
// 1970, and times are held between the calendar's far ends.
NSDate calendarDate(double seconds) {
    // std::clamp would hand a NaN back unchanged, since its comparisons with NaN are all false, so
    // NaN is replaced first.
    if (std::isnan(seconds)) seconds = 0;
    seconds = std::clamp(seconds, NSDate::distantPast().timeIntervalSince1970(),
                         NSDate::distantFuture().timeIntervalSince1970());
    return NSDate::dateWithTimeIntervalSince1970(seconds);
}

std::string formatted(NSDate date, const char* pattern) {
    auto formatter = NSDateFormatter::create();
    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    formatter->setTimeZone(NSTimeZone::defaultTimeZone());
    formatter->setDateFormat(pattern);
    return formatter->stringFromDate(date);
}

// `format` must hold exactly one %lld, matching the cast below.
std::string counted(const char* format, int64_t count) {
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<long long>(count));
    return text;
}

}  // namespace

namespace ZUVRelativeTime {

std::string textSince1970(double seconds) {
    using namespace NSDate_Utilities;
    NSDate date = calendarDate(seconds);
    if (!isThisYear(date)) return formatted(date, "yyyy-MM-dd HH:mm");
    if (isYesterday(date)) return std::string("昨天 ") + formatted(date, "HH:mm");
    if (isToday(date)) {
        NSDateComponents elapsed = componentsWithOffsetFromDate(NSDate::now(), date);
        // A unit left undefined counts as 0. Hours are tested first, so 2 hours 5 minutes reads as
        // 2 hours and the minutes are dropped; counts below 1, negative ones included, end in
        // "刚刚".
        int64_t hours = elapsed.hour == NSDateComponentUndefined ? 0 : elapsed.hour;
        int64_t minutes = elapsed.minute == NSDateComponentUndefined ? 0 : elapsed.minute;
        if (hours >= 1) return counted("%lld小时前", hours);
        if (minutes >= 1) return counted("%lld分钟前", minutes);
        return "刚刚";
    }
    return formatted(date, "MM-dd HH:mm");
}

}  // namespace ZUVRelativeTime
