#include <gtest/gtest.h>

#include "NSString+Trimming.h"

using namespace NSString_Trimming;

TEST(StringTrimming, WhitespaceKeepsLineBreaksAndNewlineSetTakesThem) {
    struct Case {
        const char* text;
        const char* withoutWhitespace;
        const char* withoutWhitespaceAndNewlines;
    };
    for (auto [text, whitespace, newlines] : {
             Case{"", "", ""},
             Case{" \t a b \t ", "a b", "a b"},
             Case{"\n", "\n", ""},
             Case{" \n x \r\n", "\n x \r\n", "x"},
             Case{"\u3000好\u00a0", "好", "好"},              // ideographic and no-break spaces
             Case{"\u2028x\u0085\v", "\u2028x\u0085\v", "x"},  // separators and the other breaks
             Case{"\u200bx", "\u200bx", "\u200bx"},            // zero width space is a format character
             Case{" \t\u3000\u00a0", "", ""},
         }) {
        EXPECT_EQ(stringByTrimmingWhitespace(text), whitespace) << text;
        EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines(text), newlines) << text;
        EXPECT_EQ(isAllWhitespace(text), std::string_view(whitespace).empty()) << text;
    }
}

TEST(StringTrimming, InvalidBytesAreKept) {
    EXPECT_EQ(stringByTrimmingWhitespace(" \xff "), "\xff");
    EXPECT_FALSE(isAllWhitespace(" \xff "));
    EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines("\xe5\xa5 \n"), "\xe5\xa5");
}
