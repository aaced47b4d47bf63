#pragma once
// An affine transform taken apart as rotation x (scale with shear) plus a
// translation, so that transforms can be animated part by part (a turn
// from 0 to 2 pi is a full turn, not the identity throughout) and so that
// key paths such as "transform.rotation.z" can read and set one part.
#include "Geometry.h"

struct TransformComponents {
    double translationX = 0;
    double translationY = 0;
    double scaleX = 1;
    double scaleY = 1;
    double shear = 0;
    double rotation = 0;  // radians

    static TransformComponents decompose(CGAffineTransform transform);
    CGAffineTransform compose() const;
};
