/*
 * Checks how numbers in braces become edge insets and offsets.
 */
#include <gtest/gtest.h>

#include <string>

#include "UIGeometryStrings.h"

namespace {

TEST(UIGeometryStrings, NumbersInBracesInOrderAndZerosForWhatCannotBeRead) {
    EXPECT_EQ(UIEdgeInsetsFromString("{1, -2.5, 3,4}"), UIEdgeInsetsMake(1, -2.5, 3, 4));
    EXPECT_EQ(UIOffsetFromString("{2, -3}"), (UIOffset{2, -3}));
    EXPECT_EQ(UIOffsetFromString(" { 2 , -3 } "), (UIOffset{2, -3}));
    // Short, malformed or infinite texts.
    EXPECT_EQ(UIEdgeInsetsFromString("{1, 2}"), UIEdgeInsetsMake(1, 2, 0, 0));
    EXPECT_EQ(UIOffsetFromString("2, -3"), (UIOffset{0, 0}));
    // One unreadable number voids the whole value, so the 3 is dropped too; a list that is merely
    // short keeps the numbers it has.
    EXPECT_EQ(UIOffsetFromString("{x, 3}"), (UIOffset{0, 0}));
    EXPECT_EQ(UIOffsetFromString("{inf, 3}"), (UIOffset{0, 0}));
    EXPECT_EQ(UIOffsetFromString(""), (UIOffset{0, 0}));
}

}  // namespace
