#include <gtest/gtest.h>

#include "UTF16.h"

TEST(UTF16, LengthsAndOffsetsCountSurrogatePairsAsTwo) {
    std::string text = "a猫😀b";  // 1 + 3 + 4 + 1 bytes; 1 + 1 + 2 + 1 units
    EXPECT_EQ(UTF16::length(text), 5u);
    EXPECT_EQ(UTF16::utf8Offset(text, 2), 4u);
    EXPECT_EQ(UTF16::utf8Offset(text, 3), 4u);  // inside the pair: rounds down
    EXPECT_EQ(UTF16::utf8Offset(text, 99), text.size());
    EXPECT_EQ(UTF16::utf16Offset(text, 8), 4u);
    EXPECT_EQ(UTF16::utf16Offset(text, 5), 2u);  // inside 😀's bytes
    EXPECT_EQ(UTF16::substring(text, NSMakeRange(1, 3)), "猫😀");
    EXPECT_EQ(UTF16::replacing(text, NSMakeRange(2, 2), "!"), "a猫!b");
    EXPECT_EQ(UTF16::toUTF8(UTF16::fromUTF8(text)), text);
}

TEST(UTF16, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(UTF16::fromUTF8("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(UTF16::fromUTF8("\xE7\x8C"), u"\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(UTF16::toUTF8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
}

TEST(UTF16, WellFormedTextIsWhatTheTripThroughUTF16LeavesAsItIs) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"猫 😀 é", true},
        {"\xEF\xBF\xBD", true},  // U+FFFD itself
        {"a\xFF" "b", false},
        {"\x80", false},
        {"\xE7\x8C", false},          // cut short
        {"\xF0\x9F\x98", false},      // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\x80", false},      // overlong
        {"\xED\xA0\x80", false},      // an encoded surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        const std::string trip = UTF16::toUTF8(UTF16::fromUTF8(c.text));
        EXPECT_EQ(UTF16::isValidUTF8(c.text), c.valid) << c.text;
        EXPECT_EQ(trip == c.text, c.valid) << c.text;
        EXPECT_EQ(UTF16::validUTF8(c.text), trip) << c.text;
    }
}
