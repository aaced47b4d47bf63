/*
 * Tests date arithmetic, calendar comparisons, parsing and formatting against a clock that moves
 * only when a test moves it. Functions such as isToday and the relative texts read that clock,
 * while others take both dates as arguments. Days, weeks and years are judged in the default time
 * zone, and names of days and months follow the current locale, so tests that need another zone or
 * locale set it before the call. Differences between two dates are counted in elapsed seconds, not
 * in calendar days.
 */
#include <gtest/gtest.h>

#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "NSLocale.h"
#include "NSTimeZone.h"
#include "QuavelTest.h"
#include "TestDates.h"

using namespace NSDate_Utilities;

// Now is Wednesday 2016-06-15 12:00 in Beijing.
using DateUtilitiesTest = QuavelTest;

TEST_F(DateUtilitiesTest, RelativeTimesAtTheirBoundaries) {
    constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
    struct Case {
        double secondsAgo;
        const char* chinese;
        const char* english;
    };
    // Seconds are cut (59.9 gives 59), but larger units are rounded, each from the rounded unit
    // below it. 89 seconds are 1.48 minutes and give 1; 90 are 1.5 and give 2. 35 h 30 min first
    // becomes 36 hours, then 1.5 days and so 2, while 35 h 29 min stays at 35 hours and one day.
    // Times in the future read as just now.
    for (auto [ago, chinese, english] : {
             Case{-5 * kMinute, "刚刚", "just now"},
             Case{0, "刚刚", "just now"},
             Case{9.99, "刚刚", "just now"},
             Case{10, "10秒前", "10 seconds ago"},
             Case{59.9, "59秒前", "59 seconds ago"},
             Case{60, "1分钟前", "1 minute ago"},
             Case{89, "1分钟前", "1 minute ago"},
             Case{90, "2分钟前", "2 minutes ago"},
             Case{59 * kMinute + 29, "59分钟前", "59 minutes ago"},
             Case{59 * kMinute + 30, "1小时前", "1 hour ago"},  // 59.5 minutes round to the hour
             Case{23 * kHour + 20 * kMinute, "23小时前", "23 hours ago"},
             Case{23 * kHour + 30 * kMinute, "昨天", "yesterday"},
             Case{30 * kHour, "昨天", "yesterday"},
             Case{35 * kHour + 29 * kMinute, "昨天", "yesterday"},
             Case{35 * kHour + 30 * kMinute, "2天前", "2 days ago"},
             Case{60 * kHour, "3天前", "3 days ago"},
             Case{155 * kHour, "6天前", "6 days ago"},
             Case{156 * kHour, "16-06-09 00:00", "06/09/16"},  // 6.5 days round up to a week
             Case{7 * kDay, "16-06-08 12:00", "06/08/16"},
         }) {
        // A positive age lies in the past, hence the minus sign; the first row's negative age
        // becomes a date five minutes ahead.
        NSDate date = NSDate::dateWithTimeIntervalSinceNow(-ago);
        EXPECT_EQ(formatteDateShow(date), chinese) << ago;
        EXPECT_EQ(formattedExactRelativeDate(date), english) << ago;
    }
}

TEST_F(DateUtilitiesTest, ACommentAgesWithTheClock) {
    NSDate posted = NSDate::now();
    advance(9);
    EXPECT_EQ(formatteDateShow(posted), "刚刚");
    advance(1);
    EXPECT_EQ(formatteDateShow(posted), "10秒前");
    // The steps add up: 9 + 1 + 80 = 90 seconds, which round to two minutes.
    advance(80);
    EXPECT_EQ(formatteDateShow(posted), "2分钟前");
}

TEST_F(DateUtilitiesTest, CalendarDaysChangeAtLocalMidnight) {
    struct Case {
        NSDate date;
        bool today, tomorrow, yesterday;
    };
    // What counts is the calendar day, not a span of 24 hours: 23:59:59 on the 14th is barely
    // twelve hours ago and still yesterday.
    for (auto [date, today, tomorrow, yesterday] : {
             Case{dateAt(2016, 6, 15, 0, 0, 0), true, false, false},
             Case{dateAt(2016, 6, 15, 23, 59, 59), true, false, false},
             Case{dateAt(2016, 6, 14, 23, 59, 59), false, false, true},
             Case{dateAt(2016, 6, 16, 0, 0, 0), false, true, false},
             Case{dateAt(2016, 6, 13, 23, 0, 0), false, false, false},
         }) {
        EXPECT_EQ(isToday(date), today) << date.timeIntervalSince1970();
        EXPECT_EQ(isDateToday(date), today) << date.timeIntervalSince1970();
        EXPECT_EQ(isTomorrow(date), tomorrow) << date.timeIntervalSince1970();
        EXPECT_EQ(isYesterday(date), yesterday) << date.timeIntervalSince1970();
        EXPECT_EQ(isDateYesterday(date), yesterday) << date.timeIntervalSince1970();
    }
    // A missing date equals no day.
    EXPECT_FALSE(isEqualToDateIgnoringTime(NSDate::now(), std::nullopt));
    EXPECT_TRUE(isEqualToDateIgnoringTime(dateAt(2016, 6, 15, 0, 0, 1), dateAt(2016, 6, 15, 23)));
    EXPECT_TRUE(isEarlierThanDateIgnoringTime(dateAt(2016, 6, 14, 23), dateAt(2016, 6, 15, 0)));
    EXPECT_FALSE(isEarlierThanDateIgnoringTime(dateAt(2016, 6, 15, 1), dateAt(2016, 6, 15, 23)));
    EXPECT_TRUE(isLaterThanDateIgnoringTime(dateAt(2016, 7, 1), dateAt(2016, 6, 30, 23)));
    // The present moment already counts as past; half a second ahead does not.
    EXPECT_TRUE(isPastDate(NSDate::now()));
    EXPECT_FALSE(isPastDate(NSDate::dateWithTimeIntervalSinceNow(0.5)));
}

TEST_F(DateUtilitiesTest, WeeksRunFromMondayToSunday) {
    struct Case {
        NSDate date;
        bool lastWeek, thisWeek, nextWeek;
    };
    // The current week runs from Monday the 13th to Sunday the 19th. Each edge is tested with the
    // last minute before a Monday and with that Monday's midnight, so a week starting on Sunday
    // would fail.
    for (auto [date, lastWeek, thisWeek, nextWeek] : {
             Case{dateAt(2016, 6, 5, 23, 59), false, false, false},
             Case{dateAt(2016, 6, 6, 0, 0), true, false, false},
             Case{dateAt(2016, 6, 12, 23, 59), true, false, false},
             Case{dateAt(2016, 6, 13, 0, 0), false, true, false},
             Case{dateAt(2016, 6, 18, 12, 0), false, true, false},  // three days from now
             Case{dateAt(2016, 6, 19, 23, 59), false, true, false},
             Case{dateAt(2016, 6, 20, 0, 0), false, false, true},
             Case{dateAt(2016, 6, 26, 23, 59), false, false, true},
             Case{dateAt(2016, 6, 27, 0, 0), false, false, false},
         }) {
        EXPECT_EQ(isLastWeek(date), lastWeek) << date.timeIntervalSince1970();
        EXPECT_EQ(isThisWeek(date), thisWeek) << date.timeIntervalSince1970();
        EXPECT_EQ(isNextWeek(date), nextWeek) << date.timeIntervalSince1970();
    }
    EXPECT_EQ(weekStart(dateAt(2016, 6, 19, 18)), dateAt(2016, 6, 13));
    EXPECT_EQ(weekStart(dateAt(2016, 6, 13, 18)), dateAt(2016, 6, 13));
    // 2 January 2016 was a Saturday, so its week starts in the old year.
    EXPECT_EQ(weekStart(dateAt(2016, 1, 2)), dateAt(2015, 12, 28));
    // weekdayNormal counts from Monday as 1 to Sunday as 7, whereas weekday below starts with
    // Sunday as 1. Mixing them up shifts the week.
    EXPECT_EQ(weekdayNormal(dateAt(2016, 6, 19)), 7);
    EXPECT_EQ(weekdayNormal(dateAt(2016, 6, 20)), 1);
    EXPECT_EQ(weekday(dateAt(2016, 6, 19)), 1);
}

TEST_F(DateUtilitiesTest, ThisYearFollowsTheClockAcrossNewYearAndTheTimeZone) {
    EXPECT_FALSE(isThisYear(dateAt(2017, 1, 1)));
    // The last second of 2016 in Beijing. The year has to be taken from the clock at each call,
    // since the next step moves it to 2017 within the same test.
    setWallDate(dateAt(2016, 12, 31, 23, 59, 59).timeIntervalSince1970());
    EXPECT_TRUE(isThisYear(dateAt(2016, 1, 1)));
    setWallDate(dateAt(2017, 1, 1).timeIntervalSince1970());
    EXPECT_FALSE(isThisYear(dateAt(2016, 12, 31, 23, 59, 59)));
    EXPECT_TRUE(isThisYear(dateAt(2017, 1, 1)));
    // Beijing's midnight is 16:00 on 31 December in GMT, so the unchanged clock is back in 2016.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::GMT());  // there, New Year 2017 is eight hours away
    EXPECT_TRUE(isThisYear(dateAt(2016, 12, 31, 23, 59, 59)));
    // dateAt still counts in Beijing time: eight o'clock there is the first moment of 2017 in GMT.
    EXPECT_FALSE(isThisYear(dateAt(2017, 1, 1, 8)));
}

TEST_F(DateUtilitiesTest, YearsAndMonths) {
    EXPECT_TRUE(isThisYear(dateAt(2016, 1, 1)));
    EXPECT_FALSE(isThisYear(dateAt(2015, 12, 31, 23, 59, 59)));
    EXPECT_TRUE(isLastYear(dateAt(2015, 12, 31, 23, 59, 59)));
    EXPECT_TRUE(isNextYear(dateAt(2017, 1, 1)));
    EXPECT_TRUE(isSameYearAsDate(dateAt(2016, 1, 1), dateAt(2016, 12, 31, 23)));

    NSDate leapFebruary = dateAt(2016, 2, 10, 15);
    EXPECT_EQ(numberOfDaysInMonth(leapFebruary), 29);
    EXPECT_EQ(numberOfDaysInMonth(dateAt(2015, 2, 10)), 28);
    EXPECT_EQ(monthDays(dateAt(2016, 12, 31, 23)), 31);
    // The result is the midnight that starts the day; the 15:00 of the input is dropped.
    EXPECT_EQ(firstDayOfMonth(leapFebruary), dateAt(2016, 2, 1));
    EXPECT_EQ(lastDayOfMonth(leapFebruary), dateAt(2016, 2, 29));
    // December has to stay in its year, although the month after it belongs to the next.
    EXPECT_EQ(lastDayOfMonth(dateAt(2016, 12, 5)), dateAt(2016, 12, 31));
    // The expected value is derived from weekMonth, so it holds whichever day the calendar starts
    // its weeks on.
    EXPECT_EQ(numberOfWeeksInMonth(leapFebruary), weekMonth(dateAt(2016, 2, 29)) - weekMonth(dateAt(2016, 2, 1)) + 1);

    NSDate date = dateAt(2016, 6, 15, 9, 41, 7);
    EXPECT_EQ(year(date), 2016);
    EXPECT_EQ(month(date), 6);
    EXPECT_EQ(day(date), 15);
    EXPECT_EQ(hour(date), 9);
    EXPECT_EQ(minute(date), 41);
    EXPECT_EQ(seconds(date), 7);
    EXPECT_EQ(nthWeekday(date), 3);  // the third Wednesday of June
    EXPECT_EQ(dateAtStartOfDay(date), dateAt(2016, 6, 15));
    EXPECT_EQ(midnightDate(date), dateAt(2016, 6, 15));
}

TEST_F(DateUtilitiesTest, StepsAreFixedSecondsAndDifferencesCutTowardZero) {
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York"));
    // The last argument is the offset from GMT, here New York's winter time of five hours behind.
    NSDate beforeChange = dateAt(2016, 3, 12, 12, 0, 0, -5);
    NSDate dayLater = dateByAddingDays(beforeChange, 1);
    // Adding a day adds 86400 seconds, not a calendar day. Clocks there went forward overnight, so
    // noon becomes 13:00.
    EXPECT_DOUBLE_EQ(dayLater.timeIntervalSinceDate(beforeChange), 86400);
    EXPECT_EQ(hour(dayLater), 13);  // daylight saving time began in between
    // Leaves New York before the remaining checks; an empty value stands for no override.
    NSTimeZone::setDefaultTimeZone(std::nullopt);

    NSDate now = NSDate::now();
    EXPECT_EQ(dateByAddingHours(now, -2), NSDate::dateWithTimeIntervalSinceNow(-7200));
    EXPECT_EQ(dateByAddingMinutes(now, 3), dateWithMinutesFromNow(3));
    EXPECT_EQ(dateWithDaysBeforeNow(2), dateByAddingDays(now, -2));
    EXPECT_EQ(dateTomorrow(), dateWithHoursFromNow(24));

    // 190890 seconds: 3181.5 minutes, 53.03 hours and 2.21 days. The whole-unit functions drop the
    // fraction.
    NSDate earlier = now.dateByAddingTimeInterval(-(86400 * 2 + 3600 * 5 + 90));
    EXPECT_EQ(minutesAfterDate(now, earlier), 2 * 24 * 60 + 5 * 60 + 1);
    EXPECT_EQ(hoursAfterDate(now, earlier), 53);
    EXPECT_EQ(daysAfterDate(now, earlier), 2);
    // Cutting goes toward zero, so -2.21 days give -2; rounding down would give -3.
    EXPECT_EQ(daysAfterDate(earlier, now), -2);
    EXPECT_EQ(minutesBeforeDate(earlier, now), 3181);
    // One second short of an hour is still no hour.
    EXPECT_EQ(hoursBeforeDate(now, now.dateByAddingTimeInterval(3599)), 0);

    // Here the same span is split into parts instead of counted in one unit: 2 days, 5 hours, 1
    // minute and the 30 seconds the minute count dropped.
    NSDateComponents offset = componentsWithOffsetFromDate(now, earlier);
    EXPECT_EQ(offset.day, 2);
    EXPECT_EQ(offset.hour, 5);
    EXPECT_EQ(offset.minute, 1);
    EXPECT_EQ(offset.second, 30);

    // The expected hour follows the clock, not the date passed in: 12:00 gives 12, and at 12:30
    // the half hour already counts toward 13.
    EXPECT_EQ(nearestHour(dateAt(2000, 1, 1)), 12);
    advance(30 * 60);
    EXPECT_EQ(nearestHour(dateAt(2000, 1, 1)), 13);
}

TEST_F(DateUtilitiesTest, ParsersTakeTheirOwnPatternOnly) {
    NSDate noon = dateAt(2016, 6, 15, 12);
    // Z and +0800 are both understood as offsets: 04:00 in GMT and 12:00 in Beijing are the same
    // moment.
    EXPECT_EQ(dateWithISO8601String("2016-06-15T04:00:00Z"), noon);
    EXPECT_EQ(dateWithISO8601String("2016-06-15T12:00:00+0800"), noon);
    EXPECT_EQ(dateWithISO8601String(""), std::nullopt);
    EXPECT_EQ(dateWithDateString("2016-06-15"), dateAt(2016, 6, 15));
    // A day that does not exist is refused and not carried over to 1 March.
    EXPECT_EQ(dateWithDateString("2016-02-30"), std::nullopt);
    EXPECT_EQ(dateWithDateTimeString("2016-06-15 12:00:00"), noon);
    // The time part is required; a date alone is not filled up with midnight.
    EXPECT_EQ(dateWithDateTimeString("2016-06-15"), std::nullopt);
    // The quoted h in the pattern stands for the letter itself, not for an hour field.
    EXPECT_EQ(dateWithString("15/06/2016 12h", "dd/MM/yyyy HH'h'"), noon);

    // The RSS patterns contain English names of days and months, so the locale has to be set
    // before they are parsed. The patterns above hold only digits and fixed signs.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(dateWithRSSDateString("Wed, 15 Jun 2016 04:00:00 Z"), noon);
    EXPECT_EQ(dateWithRSSDateString("Wed, 15 Jun 2016 12:00:00 +0800"), noon);
    EXPECT_EQ(dateWithAltRSSDateString("15 Jun 2016 04:00:00 Z"), noon);
    EXPECT_EQ(dateWithLongDateTimeString("15 Jun 2016 12:00:00"), noon);
}

TEST_F(DateUtilitiesTest, FormattedTexts) {
    NSDate date = dateAt(2016, 6, 5, 15, 4, 5);
    EXPECT_EQ(dateString(date), "2016-06-05");
    // The day-half mark comes out in lower case, with an ordinary space as the pattern has it.
    EXPECT_EQ(formattedDateWithFormatString(date, "h:mm a"), "3:04 pm");
    EXPECT_EQ(formattedDateWithFormatString(dateAt(2016, 6, 5, 9), "h a"), "9 am");
    // The offset is written without a colon, the form that dateWithISO8601String also accepts.
    EXPECT_EQ(iso8601Formatted(date), "2016-06-05T15:04:05+0800");
    EXPECT_EQ(formattedTime(date), "15:04");

    // Needed for the English "Sun" and "Jun" in the next line.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(formattedDate(date), "Sun, 5 Jun at 3:04pm");
}

TEST_F(DateUtilitiesTest, RelativeDayTexts) {
    // The locale's times put a narrow no-break space before the AM/PM mark.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    struct Case {
        NSDate date;
        const char* dateOnly;
        const char* longDate;
        const char* withTime;
        const char* dateTime;
    };
    // Today is Wednesday the 15th. The past six days go by name, so the 9th is "Thursday", while
    // the 8th, a full week back, gets a date. Ahead, only the next day has a name; the 17th is
    // already a date.
    for (auto [date, dateOnly, longDate, withTime, dateTime] : {
             Case{dateAt(2016, 6, 16, 8, 30), "Tomorrow", "Tomorrow", "Thursday", "Thursday, 8:30\u202fam"},
             Case{dateAt(2016, 6, 15, 0, 5), "Today", "Today", "12:05\u202fAM", "Today, 12:05\u202fam"},
             Case{dateAt(2016, 6, 14, 20), "Yesterday", "Yesterday", "Yesterday", "Yesterday, 8:00\u202fpm"},
             Case{dateAt(2016, 6, 9, 9), "Thursday", "Thursday", "Thursday", "Thursday, 9:00\u202fam"},
             Case{dateAt(2016, 6, 8, 23, 59), "6/8/16", "Wednesday, June 8, 2016", "6/8/16", "6/8/16, 11:59\u202fpm"},
             Case{dateAt(2016, 6, 17, 9), "6/17/16", "Friday, June 17, 2016", "6/17/16", "6/17/16, 9:00\u202fam"},
         }) {
        EXPECT_EQ(relativeFormattedDateOnly(date), dateOnly);
        EXPECT_EQ(relativeLongFormattedDate(date), longDate);
        // Today shows only its time in this form, and the next day its weekday name instead of
        // "Tomorrow".
        EXPECT_EQ(relativeFormattedDate(date), withTime);
        // Here the AM/PM mark is lower case, unlike in the line above, and the space before it
        // stays the narrow one.
        EXPECT_EQ(relativeFormattedDateTime(date), dateTime);
    }
}
