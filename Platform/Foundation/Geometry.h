/*
 * Defines small value types for points, sizes, rectangles, insets and affine transforms, along
 * with constants, builders and the functions that combine them. The types hold no resources and
 * enforce no ranges, so they can be copied freely and built in constant expressions. Functions
 * take their arguments by value and answer a new value, so a caller has to use the result for
 * anything to change.
 */
#pragma once
// Plain geometry values in points, with the helpers screens use.
#include <cmath>
#include <limits>

struct CGPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    double width = 0;
    double height = 0;
    bool operator==(const CGSize&) const = default;
};

// The size may be negative, in which case the rectangle extends left of or above its origin.
// Reading the fields directly gives the raw values, while CGRectGetMinX and its kin answer for the
// standardized form.
struct CGRect {
    CGPoint origin;
    CGSize size;
    // Compares field by field: x 10 with width -4 and x 6 with width 4 cover the same area but are
    // not equal.
    bool operator==(const CGRect&) const = default;
};

// Distances from each edge inward; a negative value moves that edge outward.
struct UIEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

// Maps x to a*x + c*y + tx and y to b*x + d*y + ty. The defaults are the identity, which
// CGAffineTransformIdentity relies on.
struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const CGAffineTransform&) const = default;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};
inline constexpr UIEdgeInsets UIEdgeInsetsZero{};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};
// The null rectangle: what an intersection of disjoint rectangles answers.
inline constexpr CGRect CGRectNull{{std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::infinity()},
                                   {0, 0}};

inline CGPoint CGPointMake(double x, double y) { return {x, y}; }
inline CGSize CGSizeMake(double width, double height) { return {width, height}; }
inline CGRect CGRectMake(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}
inline UIEdgeInsets UIEdgeInsetsMake(double top, double left, double bottom, double right) {
    return {top, left, bottom, right};
}

CGRect CGRectStandardize(CGRect rect);
double CGRectGetMinX(CGRect rect);
double CGRectGetMidX(CGRect rect);
double CGRectGetMaxX(CGRect rect);
double CGRectGetMinY(CGRect rect);
double CGRectGetMidY(CGRect rect);
double CGRectGetMaxY(CGRect rect);
double CGRectGetWidth(CGRect rect);
double CGRectGetHeight(CGRect rect);
bool CGRectIsNull(CGRect rect);
bool CGRectIsEmpty(CGRect rect);
bool CGRectContainsPoint(CGRect rect, CGPoint point);
bool CGRectContainsRect(CGRect outer, CGRect inner);
bool CGRectIntersectsRect(CGRect a, CGRect b);
CGRect CGRectIntersection(CGRect a, CGRect b);
CGRect CGRectUnion(CGRect a, CGRect b);
CGRect CGRectInset(CGRect rect, double dx, double dy);
// Keeps the size and its sign as given, and a null rectangle stays null under any finite offset.
CGRect CGRectOffset(CGRect rect, double dx, double dy);
CGRect CGRectIntegral(CGRect rect);
CGRect UIEdgeInsetsInsetRect(CGRect rect, UIEdgeInsets insets);

CGAffineTransform CGAffineTransformMake(double a, double b, double c, double d, double tx, double ty);
CGAffineTransform CGAffineTransformMakeTranslation(double tx, double ty);
CGAffineTransform CGAffineTransformMakeScale(double sx, double sy);
CGAffineTransform CGAffineTransformMakeRotation(double angle);
// `first` applied before `second`.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform first, CGAffineTransform second);
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, double tx, double ty);
CGAffineTransform CGAffineTransformScale(CGAffineTransform t, double sx, double sy);
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, double angle);
// The result does not tell that t could not be inverted; a caller that must know checks whether a
// * d - b * c is zero.
CGAffineTransform CGAffineTransformInvert(CGAffineTransform t);
bool CGAffineTransformIsIdentity(CGAffineTransform t);
CGPoint CGPointApplyAffineTransform(CGPoint point, CGAffineTransform t);
CGSize CGSizeApplyAffineTransform(CGSize size, CGAffineTransform t);
// The bounding box of the transformed rectangle.
CGRect CGRectApplyAffineTransform(CGRect rect, CGAffineTransform t);
