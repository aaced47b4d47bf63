/*
 * Fixes the exact output of the string helpers: digests, count texts, number formats, the blank
 * test, emoji detection, emoji escapes and text measuring. Most tests walk a table of inputs and
 * print the failing one. The escape tests belong together: one checks encoding and the way back,
 * the other feeds decoderEmoji text that encoderEmoji would not write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DataCenter/Helpers/NSString+Extension.h"
#include "UIKitTest.h"
#include "NSBundle.h"
#include "QuavelTest.h"

using namespace NSString_Extension;

using StringExtensionTest = QuavelTest;

TEST(StringExtension, MD5OfKnownTextsStopsAtTheFirstNul) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The length 7 keeps the NUL and "def" in the string. Without it the literal would already end
    // at "abc" and the last row would prove nothing.
    for (const auto& [text, digest] : {
             Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
             Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
             Case{"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
             Case{"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
             Case{std::string("abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},
         }) {
        EXPECT_EQ(md5(text), digest) << text;
    }
}

TEST(StringExtension, CountTextsSwitchToTenThousandsAbove10000) {
    struct Case {
        int64_t count;
        const char* text;
    };
    // Exactly 10000 stays plain. Above it the count is divided by 10000 and rounded to two places:
    // 123456 gives 12.3456 and so 12.35, and 99999999 gives 9999.9999, which rounds up to
    // 10000.00. -2147483649 cut to 32 bits would turn into 2147483647, so the sign must be tested
    // on the full 64 bits.
    for (auto [count, text] : {
             Case{-5, "0"},
             Case{-20000, "0"},
             Case{-2147483649, "0"},
             Case{0, "0"},
             Case{9999, "9999"},
             Case{10000, "10000"},
             Case{10001, "1.00万"},
             Case{15000, "1.50万"},
             Case{123456, "12.35万"},
             Case{99999999, "10000.00万"},
         }) {
        EXPECT_EQ(stringForCount_W(count), text) << count;
        EXPECT_EQ(stringForCount_Individual(count), text) << count;
    }
}

TEST(StringExtension, FixedNumberFormats) {
    EXPECT_EQ(stringByInt(-42), "-42");
    EXPECT_EQ(stringByInt(INT64_MAX), "9223372036854775807");
    EXPECT_EQ(stringByUnsignedInt(static_cast<uint64_t>(-1)), "18446744073709551615");
    EXPECT_EQ(stirngByFloat(0.1f), "0.100000");
    EXPECT_EQ(stirngByDouble(2.5), "2.500000");
    // Too large for a 64-bit integer, and 28 characters long once the six decimals are added.
    EXPECT_EQ(stirngByDouble(1e20), "100000000000000000000.000000");
}

TEST(StringExtension, EmptyStringTrimsSpacesAndLineBreaks) {
    struct Case {
        std::optional<std::string> text;
        bool empty;
    };
    // Differs from isNull in two ways: line breaks are trimmed as well, and "<null>" is ordinary
    // text.
    for (const auto& [text, empty] : {
             Case{std::nullopt, true},
             Case{"", true},
             Case{" \n\t\r\n", true},
             Case{"\u3000", true},
             Case{"a", false},
             Case{" 好 ", false},
             Case{"<null>", false},
         }) {
        EXPECT_EQ(isEmptyString(text), empty) << text.value_or("(none)");
    }
}

// Needs the fixture's suite name, as googletest does not let TEST and TEST_F share one.
TEST_F(StringExtensionTest, AppVersionIsTheBundleShortVersion) {
    NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", "3.2.1");
    EXPECT_EQ(appVersion(), "3.2.1");
}

TEST(StringExtension, EmojiTestLooksAtTheFirstUnits) {
    struct Case {
        const char* text;
        bool emoji;
    };
    // The units are UTF-16. U+1F918 is the pair d83e dd18, and U+1F919 differs from it only in the
    // low half, dd19, so the end of the range cannot be judged by the high half alone.
    for (auto [text, emoji] : {
             Case{"😀", true},
             Case{"😀abc", true},
             Case{"\U0001D000", true},   // first code point of the range
             Case{"\U0001F918", true},   // last code point of the range
             Case{"\U0001F919", false},  // just beyond
             Case{"☺", true},
             Case{"©", true},
             Case{"〽", true},
             Case{"1\uFE0F\u20E3", true},  // keycap
             Case{"a\uFE0F", true},
             Case{"☺a", false},  // two units: only the second one counts
             Case{"a", false},
             Case{"好", false},
             Case{"", false},
         }) {
        EXPECT_EQ(isContainEmojiUnicode(text), emoji) << text;
    }
}

TEST(StringExtension, EmojiEscapesAndEveryTextRoundTrips) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escapes hold UTF-16 units as four lower-case hex digits each, so © is padded to 00a9. A
    // joined sequence shares one escape: the family is three pairs and two 200d joiners, 8 units
    // or 32 digits.
    for (auto [text, escaped] : {
             Case{"", ""},
             Case{"你好abc 123", "你好abc 123"},
             Case{"好😀", "好[/d83dde00/]"},
             Case{"☺", "[/263a/]"},
             Case{"©", "[/00a9/]"},
             Case{"©\uFE0F", "[/00a9fe0f/]"},
             Case{"🇨🇳", "[/d83cdde8d83cddf3/]"},                          // flag
             Case{"👍🏽", "[/d83ddc4dd83cdffd/]"},                          // skin tone
             Case{"👨‍👩‍👧", "[/d83ddc68200dd83ddc69200dd83ddc67/]"},  // joined family
             Case{"1\uFE0F\u20E3", "1[/fe0f20e3/]"},                        // keycaps keep their ASCII
             Case{"#\uFE0F\u20E3!", "#[/fe0f20e3/]!"},
             Case{"e\u0301", "e\u0301"},  // a letter with a combining mark
             Case{"\u0301x", "\u0301x"},  // a lone leading mark
             Case{"é", "é"},
             Case{"\u0E01\u0E34", "[/0e010e34/]"},  // Thai consonant and vowel sign
             Case{"a\r\nb", "a\r\nb"},
             Case{"[/☺/]", "[/[/263a/]/]"},
         }) {
        EXPECT_EQ(encoderEmoji(text), escaped) << text;
        EXPECT_EQ(decoderEmoji(encoderEmoji(text)), text) << text;
    }
}

TEST(StringExtension, UnescapingLeavesWhatIsNotWholeHexGroups) {
    struct Case {
        const char* escaped;
        const char* text;
    };
    // Decoding accepts capitals too. Halves from neighbouring escapes must meet as UTF-16 before
    // the conversion to UTF-8, since neither half is a character alone. Nine digits do not divide
    // into groups of four, so that text stays untouched.
    for (auto [escaped, text] : {
             Case{"", ""},
             Case{"a[/d83dde00/]b[/263A/]", "a😀b☺"},
             Case{"[/D83DDE00/]", "😀"},
             Case{"[/d83d/][/de00/]", "😀"},  // the halves of a pair in two escapes
             Case{"x[/0041/]y", "xAy"},
             Case{"[/zzzz/]", "[/zzzz/]"},
             Case{"[/d83dzzzz/]", "[/d83dzzzz/]"},
             Case{"[/d83d/", "[/d83d/"},
             Case{"[/1fe0f20e3/]", "[/1fe0f20e3/]"},  // an odd number of digits
             Case{"[/\\251/]", "[/\\251/]"},          // an octal form
             Case{"no escapes", "no escapes"},
         }) {
        EXPECT_EQ(decoderEmoji(escaped), text) << escaped;
    }
}

class StringMeasureTest : public UIKitTest {};

TEST_F(StringMeasureTest, SizeWithFontWrapsAtTheWidthAndIsUnboundedWithout) {
    auto font = UIFont::systemFontOfSize(10);
    // The deterministic engine: 5 points per narrow character, 12 per line.
    EXPECT_EQ(NSString_Extension::sizeWithFont("abcdefgh", font), CGSizeMake(40, 12));
    // All nine characters would take 45 points, so the text breaks at the space into two lines of
    // 12, which makes 24. The width is only bounded, as a line is 20 points without its trailing
    // space and 25 with it.
    CGSize wrapped = NSString_Extension::sizeWithFont("abcd efgh", font, 25);
    EXPECT_LE(wrapped.width, 25);
    EXPECT_EQ(wrapped.height, 24);
}
