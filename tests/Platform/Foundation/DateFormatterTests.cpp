/*
 * Checks formatting and parsing of dates by pattern, locale and time zone, the zone settings
 * behind them, and a cache that reuses formatters. Tests start from a virtual clock at noon on 15
 * June 2016, UTC+8, with Chinese names. A new formatter takes the locale and default zone of the
 * moment and keeps them, while the cache heeds later changes to both. These settings are
 * process-wide, so a change in a test reaches formatters made after it and later cache lookups,
 * and the order of steps matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "DateFormatterCache.h"
#include "NSDateFormatter.h"
#include "QuavelTest.h"
#include "TestDates.h"

namespace {
// With an empty locale none is set, so the formatter keeps the device locale it was created with.
std::shared_ptr<NSDateFormatter> formatter(const std::string& pattern, const std::string& locale = "") {
    auto f = NSDateFormatter::create();
    f->setDateFormat(pattern);
    if (!locale.empty()) f->setLocale(NSLocale::localeWithLocaleIdentifier(locale));
    return f;
}
}  // namespace

class DateFormatterTest : public QuavelTest {};

TEST_F(DateFormatterTest, NowFollowsTheVirtualClock) {
    NSDate start = NSDate::now();
    EXPECT_EQ(start, dateAt(2016, 6, 15, 12));
    advance(90);
    EXPECT_DOUBLE_EQ(NSDate::now().timeIntervalSinceDate(start), 90);
    // The two reads of the clock agree exactly because virtual time stands still until advance()
    // is called.
    EXPECT_DOUBLE_EQ(NSDate::dateWithTimeIntervalSinceNow(-30).timeIntervalSinceNow(), -30);
    EXPECT_LT(NSDate::distantPast(), start);
    EXPECT_GT(NSDate::distantFuture(), start.dateByAddingTimeInterval(1e9));
    EXPECT_EQ(start.laterDate(NSDate::now()), NSDate::now());
}

// "YYYY" is the year of the week, which the locale's week rules decide; it
// differs from the calendar year "yyyy" around New Year.
TEST_F(DateFormatterTest, WeekBasedYearDiffersFromCalendarYearAtYearEnds) {
    struct Case {
        const char* locale;
        NSDate date;
        const char* pattern;
        const char* expected;
    };
    // 28 December 2015 is a Monday whose week holds 1 January 2016. Where one day is enough, YYYY
    // is already 2016 while MM and dd still come from the calendar date, which gives 2016-12-28
    // for a day in 2015. Under en_GB that same week has only three days in 2016, so it counts to
    // 2015 and the new week year begins on 4 January.
    const Case cases[] = {
        // Weeks from Sunday: the week of 1 January 2016 starts on 27 December.
        {"en_US", dateAt(2015, 12, 26, 12), "YYYY yyyy", "2015 2015"},
        {"en_US", dateAt(2015, 12, 27, 12), "YYYY yyyy", "2016 2015"},
        // Weeks from Monday, one day enough for the first week.
        {"zh_CN", dateAt(2015, 12, 27, 12), "YYYY yyyy", "2015 2015"},
        {"zh_CN", dateAt(2015, 12, 28, 12), "YYYY-MM-dd HH:mm:ss", "2016-12-28 12:00:00"},
        {"zh_CN", dateAt(2015, 12, 31, 23, 59, 59), "YY-MM-dd", "16-12-31"},
        {"zh_CN", dateAt(2016, 1, 3, 12), "YYYY yyyy", "2016 2016"},
        // ISO weeks (four days needed): early January still counts to last year.
        {"en_GB", dateAt(2016, 1, 3, 12), "YYYY yyyy", "2015 2016"},
        {"en_GB", dateAt(2016, 1, 4, 12), "YYYY yyyy", "2016 2016"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatter(c.pattern, c.locale)->stringFromDate(c.date), c.expected)
            << c.locale << " " << c.pattern << " " << c.date.timeIntervalSince1970();
    }
}

TEST_F(DateFormatterTest, PatternsLiteralsAndAmPmSymbols) {
    NSDate morning = dateAt(2016, 6, 5, 9, 5, 7);
    NSDate evening = dateAt(2016, 6, 5, 21, 5, 7);
    // Text in single quotes is copied as it stands, and h gives the 12-hour clock without a
    // leading zero, so 21:05 comes out as 9:05 with the PM symbol.
    auto english = formatter("EEE, d MMM 'at' h:mma", "en_US");
    EXPECT_EQ(english->stringFromDate(morning), "Sun, 5 Jun at 9:05AM");
    // The formatter has already produced a text, so the new symbols must also take effect on one
    // in use.
    english->setAMSymbol("am");
    english->setPMSymbol("pm");
    EXPECT_EQ(english->stringFromDate(morning), "Sun, 5 Jun at 9:05am");
    EXPECT_EQ(english->stringFromDate(evening), "Sun, 5 Jun at 9:05pm");
    EXPECT_EQ(english->AMSymbol(), "am");

    auto chinese = formatter("yy-MM-dd HH:mm:ss a EEE ZZZ");
    EXPECT_EQ(chinese->stringFromDate(evening), "16-06-05 21:05:07 下午 周日 +0800");
    EXPECT_EQ(chinese->AMSymbol(), "上午");
    EXPECT_EQ(formatter("yyyyMMddHHmmss")->stringFromDate(morning), "20160605090507");
    EXPECT_EQ(formatter("yyyy-MM-dd'T'HH:mm:ssZ", "en_US")->stringFromDate(morning), "2016-06-05T09:05:07+0800");
}

TEST_F(DateFormatterTest, NewFormattersTakeTheDeviceLocaleAndDefaultZone) {
    NSDate noon = NSDate::now();
    auto beijing = formatter("HH:mm EEE");
    EXPECT_EQ(beijing->stringFromDate(noon), "12:00 周三");
    EXPECT_EQ(beijing->timeZone().name(), "Asia/Shanghai");

    // Noon at UTC+8 is 04:00 GMT and midnight in New York, which is at UTC-4 in June, so the day
    // is still Wednesday.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York"));
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(formatter("HH:mm EEE")->stringFromDate(noon), "00:00 Wed");
    // A formatter keeps what it was made with.
    EXPECT_EQ(beijing->stringFromDate(noon), "12:00 周三");

    beijing->setTimeZone(NSTimeZone::GMT());
    EXPECT_EQ(beijing->stringFromDate(noon), "04:00 周三");
    // An empty value removes the default set above, and new formatters fall back to the system
    // zone.
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    EXPECT_EQ(formatter("HH:mm")->stringFromDate(noon), "12:00");
}

TEST_F(DateFormatterTest, ParsesOnlyTextsThatFitTheWholePattern) {
    struct Case {
        const char* pattern;
        const char* text;
        std::optional<NSDate> expected;
    };
    // An offset in the text wins over the formatter's own zone: 04:00 with -0500 is 09:00 GMT.
    // Impossible dates, text left over after the pattern, and an empty pattern or text all give no
    // date.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2016-06-15 12:00:00", dateAt(2016, 6, 15, 12)},
        {"yyyy-MM-dd", "2016-02-29", dateAt(2016, 2, 29)},
        {"yyyy-MM-dd'T'HH:mm:ssZZZ", "2016-06-15T04:00:00GMT", dateAt(2016, 6, 15, 4, 0, 0, 0)},
        {"yyyy-MM-dd'T'HH:mm:ssZZZ", "2016-06-15T04:00:00-0500", dateAt(2016, 6, 15, 4, 0, 0, -5)},
        {"dd MMM yyyy HH:mm:ss", "15 Jun 2016 12:00:00", dateAt(2016, 6, 15, 12)},
        {"EEE, d MMM yyyy HH:mm:ss ZZZ", "Wed, 15 Jun 2016 04:00:00 GMT", dateAt(2016, 6, 15, 4, 0, 0, 0)},
        {"yyyy-MM-dd", "2015-02-29", std::nullopt},
        {"yyyy-MM-dd", "2016-13-01", std::nullopt},
        {"yyyy-MM-dd", "2016-06-15 12:00", std::nullopt},
        {"yyyy-MM-dd", "yesterday", std::nullopt},
        {"yyyy-MM-dd", "", std::nullopt},
        {"", "2016-06-15", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatter(c.pattern, "en_US")->dateFromString(c.text), c.expected) << c.pattern << " / " << c.text;
    }
    auto lenient = formatter("yyyy-MM-dd");
    // Lenient parsing carries the excess over: 2015 has no 29 February, so the day after the 28th,
    // 1 March, comes out.
    lenient->setLenient(true);
    EXPECT_EQ(lenient->dateFromString("2015-02-29"), dateAt(2015, 3, 1));
}

TEST_F(DateFormatterTest, StylesGiveTheLocalesPatterns) {
    auto f = NSDateFormatter::create();
    EXPECT_EQ(f->stringFromDate(NSDate::now()), "");  // neither pattern nor style

    f->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    f->setDateStyle(NSDateFormatterShortStyle);
    EXPECT_EQ(f->dateFormat(), "M/d/yy");
    EXPECT_EQ(f->stringFromDate(NSDate::now()), "6/15/16");
    EXPECT_EQ(f->dateFromString("6/14/16"), dateAt(2016, 6, 14));

    // The two styles are separate, so dropping one and setting the other leaves only the time. The
    // locale is set after the style and still decides the pattern: en_US would add a PM mark here.
    f->setDateStyle(NSDateFormatterNoStyle);
    f->setTimeStyle(NSDateFormatterShortStyle);
    f->setLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    EXPECT_EQ(f->stringFromDate(NSDate::now()), "12:00");

    // A pattern set afterwards wins over the styles.
    f->setDateFormat("MM-dd");
    EXPECT_EQ(f->stringFromDate(NSDate::now()), "06-15");
    EXPECT_EQ(f->timeStyle(), NSDateFormatterShortStyle);
}

TEST_F(DateFormatterTest, WeekdaySymbolsStartOnSunday) {
    auto f = formatter("", "en_US");
    auto names = f->weekdaySymbols();
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "Sunday");
    EXPECT_EQ(names.back(), "Saturday");
    // Index 0 is Sunday, so index 3 is Wednesday; a calendar's weekday number starts at 1 and is
    // one higher.
    EXPECT_EQ(formatter("")->weekdaySymbols()[3], "星期三");
}

TEST_F(DateFormatterTest, TimeZonesByNameAndByOffset) {
    EXPECT_EQ(NSTimeZone::timeZoneWithName("Nowhere/Special"), std::nullopt);
    EXPECT_EQ(NSTimeZone::timeZoneWithName(""), std::nullopt);
    auto newYork = NSTimeZone::timeZoneWithName("America/New_York");
    ASSERT_TRUE(newYork);
    EXPECT_EQ(newYork->secondsFromGMTForDate(dateAt(2016, 6, 15)), -4 * 3600);
    EXPECT_EQ(newYork->secondsFromGMTForDate(dateAt(2016, 1, 15)), -5 * 3600);

    auto fixed = NSTimeZone::timeZoneForSecondsFromGMT(-(3 * 3600 + 30 * 60));
    // 12,600 seconds are 3 hours and 30 minutes, written as two digits each. Looking the name up
    // again must give an equal zone.
    EXPECT_EQ(fixed.name(), "GMT-0330");
    EXPECT_EQ(fixed.secondsFromGMT(), -12600);
    EXPECT_EQ(NSTimeZone::timeZoneWithName(fixed.name()), fixed);
    EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600).name(), "GMT+0800");

    // The default zone follows the system zone unless set.
    EXPECT_EQ(NSTimeZone::defaultTimeZone().secondsFromGMT(), 8 * 3600);
    NSTimeZone::setSystemTimeZone(newYork);
    EXPECT_EQ(NSTimeZone::defaultTimeZone(), *newYork);
    // A default set by hand stops following the system zone and leaves that one as it was.
    NSTimeZone::setDefaultTimeZone(fixed);
    EXPECT_EQ(NSTimeZone::defaultTimeZone(), fixed);
    EXPECT_EQ(NSTimeZone::systemTimeZone(), *newYork);
}

TEST_F(DateFormatterTest, TheHostZoneIsDetectedOnceUntilReset) {
    const char* saved = std::getenv("TZ");
    // Copied, because setenv() may invalidate the text that getenv() pointed to. Afterwards the
    // pointer only tells an unset TZ from an empty one.
    std::string savedTZ = saved ? saved : "";
    NSTimeZone::setSystemTimeZone(std::nullopt);
    ::setenv("TZ", "America/New_York", 1);
    // A detected zone is kept, so the change of TZ needs this reset to show.
    NSTimeZone::resetSystemTimeZone();
    EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "America/New_York");
    ::setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York") << "kept from the first detection";
    NSTimeZone::resetSystemTimeZone();
    EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "Asia/Tokyo");
    ::setenv("TZ", "Europe/Paris", 1);
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "Europe/Paris") << "setting the default zone detects afresh";

    // The checks above are EXPECTs, which carry on after a failure, so the environment is put back
    // either way. The reset below then drops the zone detected from Europe/Paris.
    if (saved) ::setenv("TZ", savedTZ.c_str(), 1);
    else ::unsetenv("TZ");
    NSTimeZone::resetSystemTimeZone();
}

TEST_F(DateFormatterTest, CachedFormattersFollowTheDeviceLocaleAndDefaultZone) {
    NSDate noon = NSDate::now();
    auto first = DateFormatterCache::formatterWithFormat("HH:mm EEE");
    EXPECT_EQ(DateFormatterCache::formatterWithFormat("HH:mm EEE"), first) << "reused";
    EXPECT_EQ(DateFormatterCache::stringFromDate("HH:mm EEE", noon), "12:00 周三");
    EXPECT_EQ(DateFormatterCache::stringFromDate("MM-dd", noon), "06-15");
    // Texts made before are given again, also past the most kept.
    for (int day = 1; day <= 600; ++day) {
        NSDate later = NSDate::dateWithTimeIntervalSince1970(noon.timeIntervalSince1970() + day * 86400.0);
        // Each day is a new date for the cache and is compared with a formatter made outside it,
        // so a text kept for another day would show at once.
        ASSERT_EQ(DateFormatterCache::stringFromDate("MM-dd", later), formatter("MM-dd")->stringFromDate(later)) << day;
    }
    EXPECT_EQ(DateFormatterCache::stringFromDate("MM-dd", noon), "06-15");
    // A locale of its own, whatever the device's, kept beside the device's.
    const NSLocale english = NSLocale::localeWithLocaleIdentifier("en_US");
    auto own = DateFormatterCache::formatterWithFormat("HH:mm EEE", english);
    EXPECT_EQ(DateFormatterCache::formatterWithFormat("HH:mm EEE", english), own) << "reused";
    EXPECT_EQ(DateFormatterCache::stringFromDate("HH:mm EEE", english, noon), "12:00 Wed");
    EXPECT_EQ(DateFormatterCache::formatterWithFormat("HH:mm EEE"), first) << "the device's stays";

    // The same pattern and date were formatted before this change, so a text kept from the old
    // zone would still read 12:00.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York"));
    EXPECT_EQ(DateFormatterCache::stringFromDate("HH:mm EEE", english, noon), "00:00 Wed") << "follows the zone";
    EXPECT_EQ(DateFormatterCache::stringFromDate("HH:mm EEE", noon), "00:00 周三");
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(DateFormatterCache::stringFromDate("HH:mm EEE", noon), "00:00 Wed");
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    EXPECT_EQ(DateFormatterCache::stringFromDate("HH:mm EEE", noon), "12:00 Wed");
    // A change of zone or locale must lead to another cached formatter, not alter the one that
    // callers already hold.
    EXPECT_EQ(first->stringFromDate(noon), "12:00 周三") << "a formatter handed out keeps its settings";

    // Each thread builds its own.
    std::shared_ptr<const NSDateFormatter> other;
    std::string otherText;
    // Joined in the same statement, so both results are complete before they are read below.
    std::thread([&] {
        other = DateFormatterCache::formatterWithFormat("HH:mm EEE");
        otherText = other->stringFromDate(noon);
    }).join();
    // The other thread's formatter is still held here, so its address cannot have been reused, and
    // equal pointers could only mean a shared object.
    EXPECT_NE(other, DateFormatterCache::formatterWithFormat("HH:mm EEE"));
    EXPECT_EQ(otherText, "12:00 Wed");
}

TEST_F(DateFormatterTest, OneFormatterServesSeveralThreads) {
    auto shared = formatter("yyyy-MM-dd HH:mm:ss");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // The loop goes on changing t, so it is captured by value. The threads use different
        // dates, 10 to 13 June, so state leaking from one to another gives a wrong date.
        threads.emplace_back([&, t] {
            NSDate date = dateAt(2016, 6, 10 + t, 8);
            for (int i = 0; i < 50; ++i) {
                std::string text = shared->stringFromDate(date);
                // The pattern goes down to seconds and the dates have no fraction, so the round
                // trip must give back exactly the same date.
                if (shared->dateFromString(text) != date) ++wrong;
                // The pattern has no AM or PM field, so the texts must stay the same through these
                // changes.
                if (t == 0) shared->setAMSymbol(i % 2 ? "am" : "AM");  // rebuilds under the others
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}
