/*
 * Checks calendar arithmetic against dates worked out by hand: splitting a date into fields,
 * building one from fields, differences, sums and unit ranges. Expected dates come from dateAt(),
 * whose wall times count as UTC+8 unless a last argument gives another offset in hours. The
 * fixture takes the current calendar for each test, and a test may then change its zone, first
 * weekday or locale, so the order of steps matters to the checks after them.
 */
#include <gtest/gtest.h>

#include "NSCalendar.h"
#include "QuavelTest.h"
#include "TestDates.h"

namespace {
constexpr auto kDateUnits = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay;
constexpr auto kTimeUnits = NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond;

NSDateComponents ymd(int64_t year, int64_t month, int64_t day) {
    NSDateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return c;
}
}  // namespace

class CalendarTest : public QuavelTest {
protected:
    // The base set-up goes first: currentCalendar() takes its time zone from a process-wide
    // default, which must be in place by then.
    void SetUp() override {
        QuavelTest::SetUp();
        calendar = NSCalendar::currentCalendar();
    }

    std::shared_ptr<NSCalendar> calendar;
};

TEST_F(CalendarTest, ComponentsOfADateInTheDefaultZone) {
    NSDate date = dateAt(2016, 6, 15, 21, 5, 7);  // a Wednesday
    auto c = calendar->componentsFromDate(kDateUnits | kTimeUnits | NSCalendarUnitWeekday |
                                              NSCalendarUnitWeekdayOrdinal | NSCalendarUnitEra,
                                          date);
    EXPECT_EQ(c.era, 1);
    EXPECT_EQ(c.year, 2016);
    EXPECT_EQ(c.month, 6);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 21);
    EXPECT_EQ(c.minute, 5);
    EXPECT_EQ(c.second, 7);
    EXPECT_EQ(c.weekday, 4);
    EXPECT_EQ(c.weekdayOrdinal, 3);  // the 1st, 8th and 15th are Wednesdays
    EXPECT_EQ(c.weekOfYear, NSDateComponentUndefined);  // not asked for

    // One instant on three clocks: 21:05 at UTC+8 is 13:05 in GMT and 22:05 in Tokyo. The first
    // change is made on this calendar, the second on the default zone, which a newly requested
    // calendar picks up.
    calendar->setTimeZone(NSTimeZone::GMT());
    EXPECT_EQ(calendar->component(NSCalendarUnitHour, date), 13);
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Tokyo"));
    EXPECT_EQ(NSCalendar::currentCalendar()->component(NSCalendarUnitHour, date), 22);
}

TEST_F(CalendarTest, WeekdaysCountFromSundayAndWeeksFollowTheFirstWeekday) {
    struct Case {
        int day;  // of June 2016
        int64_t weekday;
    };
    for (auto [day, weekday] : {Case{18, 7}, Case{19, 1}, Case{20, 2}}) {
        EXPECT_EQ(calendar->component(NSCalendarUnitWeekday, dateAt(2016, 6, day, 12)), weekday) << day;
    }

    NSDate sunday = dateAt(2016, 6, 19, 12);
    const auto weeks = NSCalendarUnitWeekOfMonth | NSCalendarUnitWeekOfYear | NSCalendarUnitYearForWeekOfYear;
    EXPECT_EQ(calendar->firstWeekday(), 2);  // Monday in China
    auto fromMonday = calendar->componentsFromDate(weeks, sunday);
    // 1 June 2016 is a Wednesday, and the week holding it counts as the first. Weeks from Monday
    // run 1-5, 6-12 and 13-19 June, so Sunday the 19th closes week 3.
    EXPECT_EQ(fromMonday.weekOfMonth, 3);
    EXPECT_EQ(fromMonday.weekOfYear, 25);

    // Weeks from Sunday run 1-4, 5-11, 12-18 and 19-25 June, so the same date now opens week 4,
    // and the week of the year goes from 25 to 26.
    calendar->setFirstWeekday(1);
    auto fromSunday = calendar->componentsFromDate(weeks, sunday);
    EXPECT_EQ(fromSunday.weekOfMonth, 4);
    EXPECT_EQ(fromSunday.weekOfYear, 26);
    EXPECT_EQ(fromSunday.yearForWeekOfYear, 2016);
    // The last days of 2015 already belong to the first week of 2016.
    auto newYearsEve = calendar->componentsFromDate(weeks | NSCalendarUnitYear, dateAt(2015, 12, 31));
    EXPECT_EQ(newYearsEve.weekOfYear, 1);
    EXPECT_EQ(newYearsEve.yearForWeekOfYear, 2016);
    EXPECT_EQ(newYearsEve.year, 2015);

    // A locale brings its own week rules and replaces the first weekday set by hand above: 1 turns
    // back into 2.
    calendar->setLocale(NSLocale::localeWithLocaleIdentifier("en_GB"));
    EXPECT_EQ(calendar->firstWeekday(), 2);
    EXPECT_EQ(calendar->minimumDaysInFirstWeek(), 4);
}

TEST_F(CalendarTest, DaysInMonthAndOtherRanges) {
    struct Case {
        int year;
        int month;
        std::size_t days;
    };
    // The expected range is a start and a length, not an end. Two cases cover the century rule:
    // 2000 divides by 400 and has 29 days in February, 1900 does not and has 28.
    for (auto [year, month, days] : {Case{2016, 2, 29}, Case{2015, 2, 28}, Case{2000, 2, 29}, Case{1900, 2, 28},
                                     Case{2016, 4, 30}, Case{2016, 12, 31}}) {
        EXPECT_EQ(calendar->rangeOfUnit(NSCalendarUnitDay, NSCalendarUnitMonth, dateAt(year, month, 10)),
                  NSMakeRange(1, days))
            << year << "-" << month;
    }
    NSDate date = dateAt(2016, 6, 15);
    EXPECT_EQ(calendar->rangeOfUnit(NSCalendarUnitMonth, NSCalendarUnitYear, date), NSMakeRange(1, 12));
    EXPECT_EQ(calendar->rangeOfUnit(NSCalendarUnitHour, NSCalendarUnitDay, date), NSMakeRange(0, 24));
    EXPECT_EQ(calendar->rangeOfUnit(NSCalendarUnitWeekday, NSCalendarUnitWeekOfMonth, date), NSMakeRange(1, 7));
    EXPECT_EQ(calendar->rangeOfUnit(NSCalendarUnitYear, NSCalendarUnitDay, date).location, NSNotFound);
}

TEST_F(CalendarTest, DatesFromComponentsCarryFieldsOver) {
    EXPECT_EQ(calendar->dateFromComponents(ymd(2016, 6, 15)), dateAt(2016, 6, 15));
    EXPECT_EQ(calendar->dateFromComponents(ymd(2016, 3, 0)), dateAt(2016, 2, 29));  // day 0: the day before
    EXPECT_EQ(calendar->dateFromComponents(ymd(2016, 13, 1)), dateAt(2017, 1, 1));
    auto late = ymd(2016, 1, 1);
    late.hour = 25;
    late.minute = 30;
    EXPECT_EQ(calendar->dateFromComponents(late), dateAt(2016, 1, 2, 1, 30));

    // The year is left unset, and the calendar then takes year 1 instead of failing.
    NSDateComponents onlyMonthDay;
    onlyMonthDay.month = 2;
    onlyMonthDay.day = 3;
    auto yearOne = calendar->dateFromComponents(onlyMonthDay);
    ASSERT_TRUE(yearOne);
    EXPECT_EQ(calendar->component(NSCalendarUnitYear, *yearOne), 1);

    // A year of 2^40 is beyond what the calendar can build; the result is empty, not some
    // wrapped-around date.
    EXPECT_EQ(calendar->dateFromComponents(ymd(int64_t(1) << 40, 1, 1)), std::nullopt);
}

TEST_F(CalendarTest, DifferencesAreTakenLargestUnitFirstAndTruncated) {
    NSDate from = dateAt(2016, 1, 31, 10);
    NSDate to = dateAt(2016, 3, 1, 9);
    auto forward = calendar->componentsFromDateToDate(kDateUnits | NSCalendarUnitHour, from, to);
    // 31 January + 1 month = 29 February 10:00, then 23 hours to go.
    EXPECT_EQ(forward.year, 0);
    EXPECT_EQ(forward.month, 1);
    EXPECT_EQ(forward.day, 0);
    EXPECT_EQ(forward.hour, 23);

    auto backward = calendar->componentsFromDateToDate(kDateUnits | NSCalendarUnitHour, to, from);
    // Going back, 1 March 09:00 minus one month is 1 February 09:00, and 23 hours more reach 31
    // January 10:00. Month and hours both carry the minus sign.
    EXPECT_EQ(backward.month, -1);
    EXPECT_EQ(backward.day, 0);
    EXPECT_EQ(backward.hour, -23);

    // 3659.9 seconds are 1 hour, 0 minutes and 59.9 seconds; the fraction is cut off, not rounded
    // up to a full minute.
    auto seconds = calendar->componentsFromDateToDate(kTimeUnits, from, from.dateByAddingTimeInterval(3659.9));
    EXPECT_EQ(seconds.hour, 1);
    EXPECT_EQ(seconds.minute, 0);
    EXPECT_EQ(seconds.second, 59);

    auto days = calendar->componentsFromDateToDate(NSCalendarUnitDay, from, to);
    // 29 days lead to 29 February 10:00; a 30th would end on 1 March at 10:00, an hour past the
    // target.
    EXPECT_EQ(days.day, 29);
}

TEST_F(CalendarTest, AddingComponentsKeepsWallTimeAcrossDaylightSaving) {
    NSDateComponents oneMonth;
    oneMonth.month = 1;
    EXPECT_EQ(calendar->dateByAddingComponents(oneMonth, dateAt(2016, 1, 31, 10)), dateAt(2016, 2, 29, 10));

    NSDateComponents back;
    back.year = -1;
    back.day = -1;
    back.hour = 2;
    EXPECT_EQ(calendar->dateByAddingComponents(back, dateAt(2016, 3, 1, 23)), dateAt(2015, 3, 1, 1));

    calendar->setTimeZone(*NSTimeZone::timeZoneWithName("America/New_York"));
    NSDateComponents oneDay;
    oneDay.day = 1;
    // New York moves its clocks forward early on 13 March 2016, so noon to noon is only 23 hours.
    // Adding 86,400 seconds instead would land on 13:00.
    NSDate saturday = dateAt(2016, 3, 12, 12, 0, 0, -5);
    EXPECT_EQ(calendar->dateByAddingComponents(oneDay, saturday), dateAt(2016, 3, 13, 12, 0, 0, -4));
}

TEST_F(CalendarTest, StartOfDay) {
    EXPECT_EQ(calendar->startOfDayForDate(dateAt(2016, 6, 15, 23, 59, 59)), dateAt(2016, 6, 15));
    // The day summer time began in São Paulo had no midnight: it began at 01:00.
    calendar->setTimeZone(*NSTimeZone::timeZoneWithName("America/Sao_Paulo"));
    EXPECT_EQ(calendar->startOfDayForDate(dateAt(2016, 10, 16, 12, 0, 0, -2)), dateAt(2016, 10, 16, 1, 0, 0, -2));
}
