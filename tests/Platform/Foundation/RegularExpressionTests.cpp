/*
 * Checks regular expressions for whole-string tests, searches, template replacement and the
 * refusal of bad patterns. Texts are given as UTF-8 while ranges count UTF-16 units, so 猫 counts
 * one and 😀 two in the expected positions. textMatchesPattern needs the match to cover the whole
 * text, whereas the searching methods accept one anywhere in it.
 */
#include <gtest/gtest.h>

#include "NSRegularExpression.h"

TEST(RegularExpression, WholeStringMatchesAsThePredicateDoes) {
    // Of these four patterns the mobile one alone ends in $. The others depend on the whole-string
    // rule to refuse trailing text.
    const char* mobile = "^1(3[0-9]|5[0-35-9]|7[68]|8[0-9])\\d{8}$";
    const char* unicom = "^1(3[0-2]|5[56]|76|8[56])\\d{8}";
    const char* email = "^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[A-Za-z]{2,4}";
    const char* nickname = "([一-鿿]|[\\s]|\\w){0,15}";
    struct Case {
        const char* pattern;
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {mobile, "13812345678", true},
        {mobile, "138123456789", false},
        {mobile, "14812345678", false},
        {unicom, "15512345678", true},
        {unicom, "15512345678x", false},  // found inside, but not the whole
        {email, "a.b@example.com", true},
        {email, "a.b@example.community", false},
        {email, "a@b.c", false},
        {nickname, "猫咪 cat_1", true},
        {nickname, "Café ひらがな", true},  // Unicode \w
        {nickname, "", true},
        {nickname, "一二三四五六七八九十一二三四五六", false},  // 16 characters
        {nickname, "猫!", false},
        {"^[0-9]{0,4}", "12345", false},
        {"^[0-9]{0,4}", "1234", true},
        {"(\\w){0,16}", "pass😀", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSRegularExpression::textMatchesPattern(c.text, c.pattern), c.whole) << c.pattern << " / " << c.text;
    }
    auto partial = NSRegularExpression::regularExpressionWithPattern(unicom);
    // The search takes the eleven digits and leaves the trailing x, for which the whole-string
    // test refused the same text.
    EXPECT_EQ(partial->rangeOfFirstMatchInString("15512345678x"), NSMakeRange(0, 11));

    EXPECT_FALSE(NSRegularExpression::textMatchesPattern("ABC", "abc"));
    EXPECT_TRUE(NSRegularExpression::textMatchesPattern("ABC", "abc", NSRegularExpressionCaseInsensitive));
}

TEST(RegularExpression, FindsAllMatchesWithUTF16Ranges) {
    auto escape = NSRegularExpression::regularExpressionWithPattern("\\[/([a-zA-Z0-9]{4}){1,}/\\]",
                                                                    NSRegularExpressionCaseInsensitive);
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->numberOfCaptureGroups(), 1u);
    std::string text = "a😀[/d83dde00/]猫[/263A/]";
    auto matches = escape->matchesInString(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range(), NSMakeRange(3, 12));  // after 'a' and the pair of 😀
    // The match opens with [/ at 3 and 4, so the group first takes d83d at 5 to 8 and then de00 at
    // 9 to 12. The later repetition overwrites the earlier one.
    EXPECT_EQ(matches[0].rangeAtIndex(1), NSMakeRange(9, 4));  // the group's last repetition
    EXPECT_EQ(matches[1].range(), NSMakeRange(16, 8));
    EXPECT_EQ(UTF16::substring(text, matches[1].range()), "[/263A/]");
    // The pattern has one group, so index 2 lies out of range and gives NSNotFound instead of
    // failing.
    EXPECT_EQ(matches[1].rangeAtIndex(2), NSMakeRange(NSNotFound, 0));

    // Limited to a range: only the second escape lies inside.
    EXPECT_EQ(escape->numberOfMatchesInString(text, NSMakeRange(4, 30)), 1u);
    // The range starts just past the first escape's bracket at 3 and reaches beyond the text's 24
    // units, which is tolerated. Results still count from the start of the text, not of the range.
    EXPECT_EQ(escape->firstMatchInString(text, NSMakeRange(4, 30))->range(), NSMakeRange(16, 8));

    // An optional group that took no part.
    auto optional = NSRegularExpression::regularExpressionWithPattern("猫(咪)?");
    auto cat = optional->firstMatchInString("小猫");
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->range(), NSMakeRange(1, 1));
    EXPECT_EQ(cat->rangeAtIndex(1), NSMakeRange(NSNotFound, 0));

    // Empty matches advance instead of looping.
    EXPECT_EQ(NSRegularExpression::regularExpressionWithPattern("x*")->numberOfMatchesInString("ab"), 3u);
    EXPECT_EQ(escape->rangeOfFirstMatchInString("no escapes"), NSMakeRange(NSNotFound, 0));

    auto appId = NSRegularExpression::regularExpressionWithPattern("\\/id\\d+", NSRegularExpressionCaseInsensitive);
    // The option lets id match ID. The digits end at the question mark, which makes nine
    // characters from the slash at 33.
    EXPECT_EQ(appId->rangeOfFirstMatchInString("https://apps.example.com/cn/app/x/ID123456?mt=8"), NSMakeRange(33, 9));
}

TEST(RegularExpression, ReplacesWithTemplates) {
    auto blanks = NSRegularExpression::regularExpressionWithPattern("[ \\n]{2,}", NSRegularExpressionCaseInsensitive);
    // A run of two or more blanks, line breaks included, becomes one space; the single space
    // before 😀 doesn't match and stays.
    EXPECT_EQ(blanks->stringByReplacingMatchesInString("猫  咪\n\n 好 😀  !", " "), "猫 咪 好 😀 !");

    auto swap = NSRegularExpression::regularExpressionWithPattern("(\\d+)-(\\d+)");
    // $1 and $2 insert the groups, and a backslash makes the dollar sign literal.
    EXPECT_EQ(swap->stringByReplacingMatchesInString("1-2, 30-40", "$2-$1 \\$"), "2-1 $, 40-30 $");
    // Only matches inside the range are replaced; the rest is kept.
    EXPECT_EQ(swap->stringByReplacingMatchesInString("1-2, 30-40", "x", NSMakeRange(3, 7)), "1-2, x");
    // The pattern has two groups; a template naming a seventh leaves the text as it was.
    EXPECT_EQ(swap->stringByReplacingMatchesInString("1-2", "$7"), "1-2");
}

TEST(RegularExpression, InvalidPatternsFailCleanly) {
    // The patterns fail for an unclosed set, a lone backslash, bounds in the wrong order and an
    // unfinished group name. Creation gives null, and the whole-string test reports no match.
    for (const char* pattern : {"([", "\\", "a{2,1}", "(?<name"}) {
        EXPECT_EQ(NSRegularExpression::regularExpressionWithPattern(pattern), nullptr) << pattern;
        EXPECT_FALSE(NSRegularExpression::textMatchesPattern("[", pattern)) << pattern;
    }
}
