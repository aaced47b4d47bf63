/*
 * Checks rational time arithmetic: conversion to and from seconds, ordering, and sums. Finite
 * times are compared by value and not by their fields, while invalid, infinite and indefinite
 * times have fixed rules of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CMTime.h"

TEST(CMTimeTest, SecondsRoundTripThroughAnyTimescale) {
    // 0.2 x 15360 is exactly 3072 ticks, so the trip back to seconds loses nothing.
    CMTime fifth = CMTimeMakeWithSeconds(0.2, 15360);
    EXPECT_EQ(fifth.value, 3072);
    EXPECT_EQ(fifth.timescale, 15360);
    EXPECT_DOUBLE_EQ(CMTimeGetSeconds(fifth), 0.2);
    EXPECT_EQ(CMTimeMakeWithSeconds(0.2, 1).value, 0) << "whole seconds round to the nearest tick";
    // A half rounds up here: 1.5 s at one tick a second becomes 2.
    EXPECT_EQ(CMTimeMakeWithSeconds(1.5, 1).value, 2);
    EXPECT_TRUE(CMTIME_IS_INVALID(CMTimeMake(1, 0)));
    EXPECT_TRUE(CMTIME_IS_INVALID(CMTimeMakeWithSeconds(NAN, 600)));
    EXPECT_TRUE(std::isnan(CMTimeGetSeconds(kCMTimeInvalid)));
    EXPECT_EQ(CMTimeGetSeconds(kCMTimePositiveInfinity), INFINITY);
}

TEST(CMTimeTest, ComparesAsNumbersAcrossTimescales) {
    EXPECT_TRUE(CMTimeMake(1, 2) == CMTimeMake(300, 600));
    // Cross-multiplied, 1 x 1000 is more than 333 x 3 = 999, so one third is the greater.
    EXPECT_EQ(CMTimeCompare(CMTimeMake(1, 3), CMTimeMake(333, 1000)), 1);
    EXPECT_EQ(CMTimeCompare(CMTimeMake(-5, 1), kCMTimeZero), -1);
    // Invalid < -infinity < numbers < +infinity < indefinite.
    EXPECT_EQ(CMTimeCompare(kCMTimeInvalid, kCMTimeNegativeInfinity), -1);
    // Even the extreme 64-bit values are ordinary numbers and must stay inside the infinities.
    EXPECT_EQ(CMTimeCompare(kCMTimeNegativeInfinity, CMTimeMake(INT64_MIN, 1)), -1);
    EXPECT_EQ(CMTimeCompare(CMTimeMake(INT64_MAX, 1), kCMTimePositiveInfinity), -1);
    EXPECT_EQ(CMTimeCompare(kCMTimePositiveInfinity, kCMTimeIndefinite), -1);
    // Large values do not overflow the cross multiplication.
    EXPECT_EQ(CMTimeCompare(CMTimeMake(INT64_MAX, 1000000000), CMTimeMake(INT64_MAX - 1, 1000000000)), 1);
}

TEST(CMTimeTest, AddsInACommonTimescale) {
    // The common timescale is 6: 2/6 + 3/6 = 5/6.
    CMTime sum = CMTimeAdd(CMTimeMake(1, 3), CMTimeMake(1, 2));
    EXPECT_EQ(sum.value, 5);
    EXPECT_EQ(sum.timescale, 6);
    EXPECT_TRUE(CMTimeSubtract(CMTimeMake(3, 600), CMTimeMake(1, 200)) == kCMTimeZero);
    EXPECT_TRUE(CMTIME_IS_POSITIVE_INFINITY(CMTimeAdd(kCMTimePositiveInfinity, CMTimeMake(1, 1))));
    // A sum too large for 64 bits becomes positive infinity instead of wrapping round to a
    // negative time.
    EXPECT_TRUE(CMTIME_IS_POSITIVE_INFINITY(CMTimeAdd(CMTimeMake(INT64_MAX, 1), CMTimeMake(INT64_MAX, 1))));
    EXPECT_TRUE(CMTIME_IS_INVALID(CMTimeAdd(kCMTimeInvalid, kCMTimeZero)));
    CMTimeRange range = CMTimeRangeMake(CMTimeMake(1, 1), CMTimeMake(5, 2));
    EXPECT_DOUBLE_EQ(CMTimeGetSeconds(CMTimeRangeGetEnd(range)), 3.5);
}
