#include <gtest/gtest.h>

#include <string>

#include "UTF8Cut.h"

TEST(UTF8Cut, ABoundedStartEndsOnAWholeCharacter) {
    const std::string text = "a字😀";  // 1 + 3 + 4 bytes
    EXPECT_EQ(wholeCharactersWithin(text, 99), text);
    EXPECT_EQ(wholeCharactersWithin(text, 4), "a字");
    EXPECT_EQ(wholeCharactersWithin(text, 3), "a") << "never half of 字";
    EXPECT_EQ(wholeCharactersWithin(text, 7), "a字") << "never part of the emoji";
    EXPECT_EQ(wholeCharactersWithin(text, 0), "");
}
