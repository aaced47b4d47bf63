#pragma once
// The values an animation moves between: numbers, points, sizes,
// rectangles, transforms, colours and paths, and the arithmetic animations
// need on them. Transforms are mixed part by part (see TransformComponents),
// colours channel by channel, paths point by point when they have the same
// elements (otherwise they switch half way).
#include <variant>

#include "CGPath.h"
#include "Geometry.h"
#include "UIColor.h"

using CAAnimationValue = std::variant<double, CGPoint, CGSize, CGRect, CGAffineTransform, UIColorPtr, CGPath>;

namespace CAAnimationValues {

// from + (to - from) x progress; progress may leave 0...1 (springs overshoot).
CAAnimationValue interpolate(const CAAnimationValue& from, const CAAnimationValue& to, double progress);
// base + delta (additive and cumulative animations).
CAAnimationValue add(const CAAnimationValue& base, const CAAnimationValue& delta);
// to - from, as a delta for add().
CAAnimationValue difference(const CAAnimationValue& to, const CAAnimationValue& from);
// A delta taken `times` times.
CAAnimationValue scaled(const CAAnimationValue& delta, double times);
bool equal(const CAAnimationValue& a, const CAAnimationValue& b);

}  // namespace CAAnimationValues
