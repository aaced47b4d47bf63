/*
 * Computes with rectangles and affine transforms passed and returned by value, with no shared
 * state. Rectangles may arrive with negative sizes, so the edge helpers first bring them to a
 * standard form, and the containment, intersection and union tests are built on those helpers. A
 * rectangle with an infinite origin stands for "no rectangle" and is checked for before arithmetic
 * that would spoil it. Transforms treat a point as a row vector multiplied from the left, which
 * fixes the order of factors in every composition here.
 */
#include "Geometry.h"

#include <algorithm>

// Moves the origin to the corner with the smallest coordinates: x 10 with width -4 becomes x 6
// with width 4. The area covered stays the same.
CGRect CGRectStandardize(CGRect r) {
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

double CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
double CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
double CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
double CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }
// Adds the absolute width to the standardized left edge, so x 10 with width -4 answers 6 + 4 = 10.
double CGRectGetMaxX(CGRect r) { return CGRectGetMinX(r) + CGRectGetWidth(r); }
double CGRectGetMaxY(CGRect r) { return CGRectGetMinY(r) + CGRectGetHeight(r); }
double CGRectGetMidX(CGRect r) { return CGRectGetMinX(r) + CGRectGetWidth(r) / 2; }
double CGRectGetMidY(CGRect r) { return CGRectGetMinY(r) + CGRectGetHeight(r) / 2; }

// Looks at the origin alone, so an infinite coordinate of either sign makes the rectangle null
// whatever its size.
bool CGRectIsNull(CGRect r) {
    return std::isinf(r.origin.x) || std::isinf(r.origin.y);
}

// A negative size does not count as empty, since it still covers an area once standardized.
bool CGRectIsEmpty(CGRect r) {
    return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0;
}

bool CGRectContainsPoint(CGRect r, CGPoint p) {
    if (CGRectIsNull(r)) return false;
    // The left and top edges belong to the rectangle, the right and bottom ones do not. A point on
    // the edge shared by two neighbours thus falls in just one of them, and a rectangle without
    // area contains no point.
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) &&
           p.y < CGRectGetMaxY(r);
}

bool CGRectContainsRect(CGRect outer, CGRect inner) {
    if (CGRectIsNull(outer) || CGRectIsNull(inner)) return false;
    // Edges may coincide here, unlike in the point test, so a rectangle contains itself.
    return CGRectGetMinX(inner) >= CGRectGetMinX(outer) && CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) &&
           CGRectGetMinY(inner) >= CGRectGetMinY(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

CGRect CGRectIntersection(CGRect a, CGRect b) {
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectNull;
    double minX = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    double minY = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    double maxX = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    double maxY = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // The comparison is strict: rectangles that only touch give a rectangle of zero width or
    // height, not the null one.
    if (maxX < minX || maxY < minY) return CGRectNull;
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

// Asks for an overlap with area, so rectangles that merely share an edge do not intersect,
// although CGRectIntersection answers a non-null result for them.
bool CGRectIntersectsRect(CGRect a, CGRect b) {
    CGRect overlap = CGRectIntersection(a, b);
    return !CGRectIsNull(overlap) && overlap.size.width > 0 && overlap.size.height > 0;
}

CGRect CGRectUnion(CGRect a, CGRect b) {
    // Null is the neutral element, so a union can be gathered starting from CGRectNull. An empty
    // but non-null rectangle still stretches the result to its origin.
    if (CGRectIsNull(a)) return CGRectStandardize(b);
    if (CGRectIsNull(b)) return CGRectStandardize(a);
    double minX = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
    double minY = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    double maxX = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
    double maxY = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

// Positive amounts shrink each side and negative ones grow it. A width of 10 inset by 5 leaves
// width 0, still a rectangle; inset by 6 it would be -2, and the answer is null.
CGRect CGRectInset(CGRect r, double dx, double dy) {
    r = CGRectStandardize(r);
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    if (r.size.width < 0 || r.size.height < 0) return CGRectNull;
    return r;
}

CGRect CGRectOffset(CGRect r, double dx, double dy) {
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

// Rounds outward so that the result covers the input: x 1.2 with width 2.5 spans 1.2 to 3.7 and
// becomes x 1 with width 3.
CGRect CGRectIntegral(CGRect r) {
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    double minX = std::floor(r.origin.x), minY = std::floor(r.origin.y);
    double maxX = std::ceil(r.origin.x + r.size.width), maxY = std::ceil(r.origin.y + r.size.height);
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

// Neither standardizes nor clamps: width 10 with left and right insets of 6 gives width -2, which
// the edge helpers then read as extending to the left.
CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets in) {
    r.origin.x += in.left;
    r.origin.y += in.top;
    r.size.width -= in.left + in.right;
    r.size.height -= in.top + in.bottom;
    return r;
}

CGAffineTransform CGAffineTransformMake(double a, double b, double c, double d, double tx, double ty) {
    return {a, b, c, d, tx, ty};
}

CGAffineTransform CGAffineTransformMakeTranslation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}

CGAffineTransform CGAffineTransformMakeScale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}

// The angle is in radians, and a positive one turns the x axis towards the y axis: (1, 0) goes to
// (cos, sin).
CGAffineTransform CGAffineTransformMakeRotation(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

// The matrix product t1 * t2, so a point meets t1 first. Moving by 10 and then scaling by 2 gives
// tx = 10 * 2 = 20 and sends x 1 to 22; the other order gives tx 10 and sends it to 12.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// The new step goes in front of t, so it is measured in t's own coordinates: translating a scale
// of 2 by 10 yields tx 20. Scale and rotate below compose the same way.
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, double tx, double ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}

CGAffineTransform CGAffineTransformScale(CGAffineTransform t, double sx, double sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}

CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, double angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    double det = t.a * t.d - t.b * t.c;
    if (det == 0) return t;  // a singular transform is answered unchanged
    // The last two terms undo the translation after the linear part is inverted. For scale 2 with
    // tx 20, det is 4 and the new tx is -2 * 20 / 4 = -10, so 22 maps back to 22 / 2 - 10 = 1.
    return {t.d / det,
            -t.b / det,
            -t.c / det,
            t.a / det,
            (t.c * t.ty - t.d * t.tx) / det,
            (t.b * t.tx - t.a * t.ty) / det};
}

bool CGAffineTransformIsIdentity(CGAffineTransform t) {
    // The comparison is exact, so a product that is off from identity by rounding answers false.
    return t == CGAffineTransformIdentity;
}

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// Leaves out the translation, as a size has no position. A half turn makes both results negative.
CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
    // Infinite coordinates multiplied by a zero coefficient would give NaN, so null is passed
    // through.
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    // All four corners are needed because a rotation or flip can make any of them the extreme one.
    // A quarter turn of a 10 by 4 rectangle gives a box of about 4 by 10.
    CGPoint corners[4] = {
        CGPointApplyAffineTransform({r.origin.x, r.origin.y}, t),
        CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y}, t),
        CGPointApplyAffineTransform({r.origin.x, r.origin.y + r.size.height}, t),
        CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y + r.size.height}, t),
    };
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}
