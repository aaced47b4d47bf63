/*
 * Checks rectangle and affine-transform arithmetic on small numbers, including edge cases such as
 * null, touching and negative-sized rectangles.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Geometry.h"

TEST(Geometry, RectangleEdgesIntersectionsAndInsets) {
    CGRect a = CGRectMake(10, 20, 100, 50);
    EXPECT_EQ(CGRectGetMaxX(a), 110);
    EXPECT_EQ(CGRectGetMidY(a), 45);
    // a ends at x 110 and y 70, so the overlap runs from (60, 40) to (110, 70), which is 50 by 30.
    EXPECT_EQ(CGRectIntersection(a, CGRectMake(60, 40, 100, 100)), CGRectMake(60, 40, 50, 30));
    EXPECT_TRUE(CGRectIsNull(CGRectIntersection(a, CGRectMake(500, 500, 1, 1))));
    EXPECT_FALSE(CGRectIntersectsRect(a, CGRectMake(110, 20, 10, 10)));  // touching edges only
    EXPECT_EQ(CGRectUnion(a, CGRectMake(0, 0, 5, 5)), CGRectMake(0, 0, 110, 70));
    // The null rectangle adds nothing to a union; it does not count as a point at the origin.
    EXPECT_EQ(CGRectUnion(CGRectNull, a), a);
    // The insets are top, left, bottom, right: x 10 + 10, y 20 + 5, width 100 - 20, height 50 -
    // 10.
    EXPECT_EQ(UIEdgeInsetsInsetRect(a, UIEdgeInsetsMake(5, 10, 5, 10)), CGRectMake(20, 25, 80, 40));
    // The left and top edges belong to the rectangle, the right edge does not.
    EXPECT_TRUE(CGRectContainsPoint(a, {10, 20}));
    EXPECT_FALSE(CGRectContainsPoint(a, {110, 20}));
    EXPECT_EQ(CGRectStandardize(CGRectMake(10, 10, -5, -5)), CGRectMake(5, 5, 5, 5));
    // Rounds outwards: 0.5 to 1.7 becomes 0 to 2.
    EXPECT_EQ(CGRectIntegral(CGRectMake(0.5, 0.5, 1.2, 1.2)), CGRectMake(0, 0, 2, 2));
}

TEST(Geometry, TransformsComposeInApplicationOrder) {
    auto scaleThenMove = CGAffineTransformConcat(CGAffineTransformMakeScale(2, 2),
                                                 CGAffineTransformMakeTranslation(10, 0));
    // (1, 1) is scaled to (2, 2) and then moved to (12, 2).
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, scaleThenMove), CGPointMake(12, 2));
    // The Translate helper applies the translation first, as on the phone.
    auto moveThenScale = CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 2), 10, 0);
    // (1, 1) is moved to (11, 1) and then scaled to (22, 2).
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, moveThenScale), CGPointMake(22, 2));
    auto inverse = CGAffineTransformInvert(scaleThenMove);
    auto back = CGPointApplyAffineTransform(CGPointApplyAffineTransform({3, 4}, scaleThenMove), inverse);
    EXPECT_DOUBLE_EQ(back.x, 3);
    EXPECT_DOUBLE_EQ(back.y, 4);
    auto quarter = CGRectApplyAffineTransform(CGRectMake(0, 0, 10, 20),
                                              CGAffineTransformMakeRotation(std::numbers::pi / 2));
    // A quarter turn swaps width and height. The cosine of pi / 2 is not exactly 0 in floating
    // point, hence the tolerance.
    EXPECT_NEAR(quarter.size.width, 20, 1e-9);
    EXPECT_NEAR(quarter.size.height, 10, 1e-9);
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformIdentity));
}
