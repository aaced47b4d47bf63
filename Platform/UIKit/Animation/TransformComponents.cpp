/*
 * Splits a 2D affine matrix into translation, rotation, scale and shear, and multiplies the parts
 * back together.
 */
#include "TransformComponents.h"

#include <cmath>

TransformComponents TransformComponents::decompose(CGAffineTransform t) {
    // [a c; b d] = R(rotation) x [scaleX shear; 0 scaleY]
    TransformComponents parts;
    parts.translationX = t.tx;
    parts.translationY = t.ty;
    parts.scaleX = std::hypot(t.a, t.b);
    // A zero first column has no angle, so the second column supplies it.
    if (parts.scaleX == 0) {
        parts.scaleY = std::hypot(t.c, t.d);
        parts.rotation = parts.scaleY == 0 ? 0 : std::atan2(-t.c, t.d);
        return parts;
    }
    parts.rotation = std::atan2(t.b, t.a);
    // The determinant keeps a mirror's sign: a = -1, d = 1 gives a half turn with scaleY -1.
    parts.scaleY = (t.a * t.d - t.b * t.c) / parts.scaleX;
    parts.shear = (t.a * t.c + t.b * t.d) / parts.scaleX;
    return parts;
}

CGAffineTransform TransformComponents::compose() const {
    double cosine = std::cos(rotation), sine = std::sin(rotation);
    CGAffineTransform t;
    t.a = cosine * scaleX;
    t.b = sine * scaleX;
    t.c = cosine * shear - sine * scaleY;
    t.d = sine * shear + cosine * scaleY;
    t.tx = translationX;
    t.ty = translationY;
    return t;
}
