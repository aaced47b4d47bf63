/*
 * Covers checks of typed text (phone numbers, email addresses, length limits, forbidden words),
 * the system version test, and small records kept in the user defaults. The text checks are tables
 * of input and expected result. The record tests write through one function and read back through
 * another, and some also read the raw defaults keys, so renaming a key breaks them. Daily counts
 * and board stamps depend on the clock, which the tests move by hand.
 */
#include <gtest/gtest.h>

#include "DataCenter/Helpers/Common.h"
#include "DeviceFacts.h"
#include "NSBundle.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "QuavelTest.h"
#include "Reachability.h"
#include "TestDates.h"

namespace {

using CommonTest = QuavelTest;

TEST_F(CommonTest, MobileNumbersOfKnownPrefixes) {
    struct Case {
        const char* text;
        bool matches;
    };
    // The whole text must be an eleven-digit number with an accepted prefix. One digit more or
    // less, a country code or a leading space is enough to refuse it.
    for (auto [text, matches] : {
             Case{"13812345678", true},
             Case{"13012345678", true},
             Case{"15312345678", true},
             Case{"17612345678", true},
             Case{"17812345678", true},
             Case{"18912345678", true},
             Case{"13491234567", true},
             Case{"15412345678", false},  // 154 is not issued
             Case{"14712345678", false},
             Case{"17012345678", false},
             Case{"1381234567", false},
             Case{"138123456789", false},
             Case{"+8613812345678", false},
             Case{" 13812345678", false},
             Case{"", false},
         }) {
        EXPECT_EQ(Common::matchPhoneFormat(text), matches) << text;
    }
}

TEST_F(CommonTest, EmailAddressesMatchInWhole) {
    struct Case {
        const char* text;
        bool matches;
    };
    // The part after the last dot needs two to four letters, so "c" is too short and "museum" too
    // long. The match covers the whole text, which is why the trailing space fails.
    for (auto [text, matches] : {
             Case{"user.name+tag@example.com", true},
             Case{"a_b%c-d@mail.example.cn", true},
             Case{"a@b.co", true},
             Case{"a@b.c", false},
             Case{"a@b.museum", false},  // at most four letters after the last dot
             Case{"@example.com", false},
             Case{"user@example", false},
             Case{"用户@example.com", false},
             Case{"user@example.com ", false},
         }) {
        EXPECT_EQ(Common::matcEmailFormat(text), matches) << text;
    }
    // A pattern that does not compile counts as no match; no exception reaches the caller.
    EXPECT_FALSE(Common::matchTheWholeString("abc", "(unclosed"));
}

TEST_F(CommonTest, TypedTextsLoseWholeCharactersUntilTheyMatch) {
    struct Case {
        const char* pattern;
        const char* typed;
        const char* kept;
        bool untouched;
    };
    // Characters are dropped from the end until the whole rest matches: "12a" loses its "a" and
    // "12" fits. The flag consists of two code points, and "ab" plus one of them would satisfy
    // .{0,3}, yet both must go together. Trimming ends at the empty text even when the pattern
    // refuses that too.
    for (auto [pattern, typed, kept, untouched] : {
             Case{"^[0-9]{0,4}", "123", "123", true},
             Case{"^[0-9]{0,4}", "12345", "1234", false},
             Case{"^[0-9]{0,4}", "12a", "12", false},
             Case{"^(1[0-9]{0,10}){0,1}", "138123456789", "13812345678", false},
             Case{"(\\w){0,2}", "中文字", "中文", false},
             Case{"[a-z]*", "ok😀", "ok", false},
             Case{"[a-z]*", "ok👍🏽", "ok", false},               // emoji with its skin tone
             Case{".{0,3}", "ab🇨🇳", "ab", false},               // never half a flag
             Case{".{0,4}", "a👨‍👩‍👧", "a", false},  // a family joined with zero-width joiners
             Case{"[0-9]+", "abc", "", false},                  // the empty text never matches
             Case{"(unclosed", "abc", "", false},
         }) {
        // limitText shortens its argument in place, so each row works on a copy. The return value
        // is true only when nothing was removed.
        std::string text = typed;
        EXPECT_EQ(Common::limitText(text, pattern), untouched) << pattern << " " << typed;
        EXPECT_EQ(text, kept) << pattern << " " << typed;
    }
}

TEST_F(CommonTest, IllegalWordsAreCarriageReturnSeparatedPieces) {
    auto bundle = NSBundle::mainBundle();
    // Points the bundle at the sandbox, so the word list written below is found as its resource.
    bundle->setResourcePath(sandboxHome());
    // Must run before the list is written. The same run expects the words to be refused
    // afterwards, so the missing list may not be remembered.
    EXPECT_TRUE(Common::checkIllegalWords("anything at all"));  // no list: every text passes

    // Splitting at carriage returns gives the two Chinese characters, "bad", "\nworse", an empty
    // piece and "ugly". The empty piece must be ignored, since it is contained in every text and
    // would refuse even "fine".
    ASSERT_TRUE(NSFileManager::writeAtomically(sandboxHome() + "/filter.txt", std::string_view("坏词\rbad\r\nworse\r\rugly")));
    struct Case {
        const char* text;
        bool allowed;
    };
    for (auto [text, allowed] : {
             Case{"一个坏词", false},
             Case{"a bad day", false},
             Case{"ugly", false},
             Case{"UGLY", true},     // case-sensitive
             Case{"worse", true},    // the line feed belongs to the word
             Case{"so\nworse", false},
             Case{"fine", true},
             Case{"", true},
         }) {
        EXPECT_EQ(Common::checkIllegalWords(text), allowed) << text;
    }
}

TEST_F(CommonTest, SystemVersionTest) {
    struct Case {
        const char* version;
        bool atLeast8;
    };
    // The parts are compared as numbers: as plain text "10.3.1" would sort before "8". An empty
    // version counts as older.
    for (auto [version, atLeast8] : {
             Case{"10.3.1", true},
             Case{"8.0", true},
             Case{"8", true},
             Case{"7.1.2", false},
             Case{"", false},
         }) {
        DeviceFacts::shared()->setSystemVersion(version);
        EXPECT_EQ(Common::isSystemVersionMoreThaniOS8(), atLeast8) << version;
    }
}

TEST_F(CommonTest, DailyFullPlayCountStartsAfreshEachDay) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(Common::currentDateAccess(), "20160615_playcount");
    EXPECT_EQ(Common::lastDateAccess(), "20160614_playcount");
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), 0);

    defaults->setInteger(5, "20160614_playcount");
    defaults->setInteger(3, "20160613_playcount");
    // Starts today's count at 1 instead of continuing yesterday's 5, and removes the key of the
    // day before as it goes.
    Common::saveDailyFullPlayVideoCountAddOnce();
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), 1);
    EXPECT_TRUE(defaults->objectForKey("20160614_playcount").is_null());  // yesterday's goes
    EXPECT_EQ(defaults->integerForKey("20160613_playcount"), 3);          // older days stay
    Common::saveDailyFullPlayVideoCountAddOnce();
    EXPECT_EQ(defaults->integerForKey("20160615_playcount"), 2);

    // The day ends at midnight in Beijing.
    setWallDate(dateAt(2016, 6, 15, 23, 59, 59).timeIntervalSince1970());
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), 2);
    // One second carries the clock from 23:59:59 to midnight. The key changes with the date, so
    // the count reads zero before anything is saved for the new day.
    advance(1);
    EXPECT_EQ(Common::currentDateAccess(), "20160616_playcount");
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), 0);
    Common::saveDailyFullPlayVideoCountAddOnce();
    EXPECT_EQ(Common::getDailyFullPlayVideoCount(), 1);
    EXPECT_TRUE(defaults->objectForKey("20160615_playcount").is_null());
}

TEST_F(CommonTest, ListStampsAreDatesPerBoard) {
    EXPECT_EQ(Common::getAppLastEnterBackgroundDateByBid(3), std::nullopt);
    Common::updateAppLastEnterBackgroundTsByBid(3);
    // The test clock stands still between the two calls, so this is exactly the moment just
    // stored.
    NSDate loaded = NSDate::now();
    advance(60);
    // Read a minute later, the stamp must still be the stored moment, not the time of reading.
    EXPECT_EQ(Common::getAppLastEnterBackgroundDateByBid(3), loaded);
    // The key carries the board's number in angle brackets, which keeps the boards apart; board 4
    // therefore still has no stamp.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->dateForKey("AppLastEnterBackgroundTs_<3>"),
              loaded.timeIntervalSince1970());
    EXPECT_EQ(Common::getAppLastEnterBackgroundDateByBid(4), std::nullopt);
}

TEST_F(CommonTest, HomeFetchOutcomeKeepsCodeAndNetworkKind) {
    EXPECT_EQ(Common::getHomePageState(), std::nullopt);
    auto reachability = Reachability::sharedReachability();
    reachability->setStatus(ReachabilityStatusViaWiFi);
    // The network kind is taken from the reachability state at the time of saving, so the status
    // has to be set first.
    Common::saveGetHomePageState(false, -1001);
    EXPECT_EQ(Common::getHomePageState(), "0");
    EXPECT_EQ(Common::getHomePageStateCode(), "-1001");
    EXPECT_EQ(Common::getHomePageStateNet(), "wifi");

    reachability->setStatus(ReachabilityStatusViaWWAN);
    // A cellular connection is recorded by its generation, so the status alone would not be enough
    // for "4G".
    reachability->setCellularGeneration(ReachabilityCellular4G);
    Common::saveGetHomePageState(true, 0);
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The second save replaces all three values of the first. The keys are read literally because
    // data already stored depends on their exact spelling.
    EXPECT_EQ(defaults->stringForKey("getFistPageSuccessOrFail"), "1");
    EXPECT_EQ(defaults->stringForKey("fail_reason"), "0");
    EXPECT_EQ(defaults->stringForKey("fail_net"), "4G");
}

}  // namespace
