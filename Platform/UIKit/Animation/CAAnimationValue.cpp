/*
 * Does the arithmetic of animations on a variant of value kinds. Each operation on two values
 * compares their variant indexes first, because std::get throws on a kind that is not held;
 * std::visit then picks the branch for the kind. interpolate goes through the mix overloads, while
 * add, difference and scaled work on deltas. Values that cannot be combined, such as pattern
 * colours or paths of different shapes, come back whole from one operand. No state is kept between
 * calls.
 */
#include "CAAnimationValue.h"

#include <algorithm>
#include <cmath>

#include "TransformComponents.h"

namespace {

// t is not limited to 0...1: from 0 to 10 at 1.2 gives 12, which lets springs overshoot. The
// overloads for points, sizes, rectangles, transforms and colours all come down to this one.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

CGPoint mix(CGPoint a, CGPoint b, double t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}

CGSize mix(CGSize a, CGSize b, double t) {
    return {mix(a.width, b.width, t), mix(a.height, b.height, t)};
}

CGRect mix(const CGRect& a, const CGRect& b, double t) {
    return {mix(a.origin, b.origin, t), mix(a.size, b.size, t)};
}

// Mixing the decomposed parts instead of the matrix entries keeps a turn a turn: halfway between 0
// and 180 degrees the entries would average to a collapsed matrix, while the parts give a rotation
// of 90 degrees at full scale.
CGAffineTransform mix(const CGAffineTransform& a, const CGAffineTransform& b, double t) {
    auto p = TransformComponents::decompose(a), q = TransformComponents::decompose(b);
    TransformComponents r;
    r.translationX = mix(p.translationX, q.translationX, t);
    r.translationY = mix(p.translationY, q.translationY, t);
    r.scaleX = mix(p.scaleX, q.scaleX, t);
    r.scaleY = mix(p.scaleY, q.scaleY, t);
    r.shear = mix(p.shear, q.shear, t);
    r.rotation = mix(p.rotation, q.rotation, t);
    return r.compose();
}

// A missing colour is clear, so a background can fade in from nothing.
UIColor::Components componentsOf(const UIColorPtr& color) {
    return color ? color->components() : UIColor::Components{};
}

UIColorPtr colorFrom(const UIColor::Components& c) {
    return UIColor::colorWithRed(std::clamp(c.red, 0.0, 1.0), std::clamp(c.green, 0.0, 1.0),
                                 std::clamp(c.blue, 0.0, 1.0), std::clamp(c.alpha, 0.0, 1.0));
}

// Null counts as no pattern, so callers may pass a missing colour.
bool isPattern(const UIColorPtr& color) {
    return color && color->model() == UIColor::Model::Pattern;
}

UIColorPtr mix(const UIColorPtr& a, const UIColorPtr& b, double t) {
    // Patterns are not mixed by channel; the first colour shows below 0.5 and the second from 0.5
    // on.
    if (isPattern(a) || isPattern(b)) return t < 0.5 ? a : b;
    auto p = componentsOf(a), q = componentsOf(b);
    return colorFrom({mix(p.red, q.red, t), mix(p.green, q.green, t), mix(p.blue, q.blue, t), mix(p.alpha, q.alpha, t)});
}

// Compares the number, kinds and order of the elements, not their points. combine relies on this
// check, since it indexes both lists with the same i and k.
bool sameShape(const CGPath& a, const CGPath& b) {
    const auto& x = a.elements();
    const auto& y = b.elements();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].type != y[i].type) return false;
    }
    return true;
}

// The number of entries of an element's points that carry data for its type; combine touches no
// others. A new element type needs a case here and in rebuild, or its points are left uncombined
// and the element is dropped.
int pointCount(CGPathElement::Type type) {
    switch (type) {
    case CGPathElement::MoveToPoint:
    case CGPathElement::AddLineToPoint: return 1;
    case CGPathElement::AddCurveToPoint: return 3;
    case CGPathElement::CloseSubpath: return 0;
    }
    return 0;
}

// Replays the elements through the path's own building calls, in order, since each line or curve
// starts where the previous element ended.
CGPath rebuild(const std::vector<CGPathElement>& elements) {
    CGPath path;
    for (const auto& e : elements) {
        switch (e.type) {
        case CGPathElement::MoveToPoint: path.moveToPoint(e.points[0]); break;
        case CGPathElement::AddLineToPoint: path.addLineToPoint(e.points[0]); break;
        case CGPathElement::AddCurveToPoint: path.addCurveToPoint(e.points[0], e.points[1], e.points[2]); break;
        case CGPathElement::CloseSubpath: path.closeSubpath(); break;
        }
    }
    return path;
}

// Combines two paths of one shape point by point.
template <class Combine>
CGPath combine(const CGPath& a, const CGPath& b, Combine combinePoints) {
    // This is a copy, so the caller's path stays unchanged. The second path must have the same
    // shape: its elements are indexed without a check.
    auto elements = a.elements();
    const auto& other = b.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (int k = 0; k < pointCount(elements[i].type); ++k) {
            elements[i].points[k] = combinePoints(elements[i].points[k], other[i].points[k]);
        }
    }
    return rebuild(elements);
}

CGPath mix(const CGPath& a, const CGPath& b, double t) {
    if (!sameShape(a, b)) return t < 0.5 ? a : b;
    return combine(a, b, [t](CGPoint p, CGPoint q) { return mix(p, q, t); });
}

}  // namespace

namespace CAAnimationValues {

// Values of different kinds cannot be mixed, so the start holds until progress reaches 1 and the
// target shows from then on. Otherwise overload resolution picks the mix for the held type.
CAAnimationValue interpolate(const CAAnimationValue& from, const CAAnimationValue& to, double progress) {
    if (from.index() != to.index()) return progress < 1 ? from : to;
    return std::visit(
        [&](const auto& a) -> CAAnimationValue {
            using T = std::decay_t<decltype(a)>;
            return mix(a, std::get<T>(to), progress);
        },
        from);
}

// A delta of another kind is ignored and the base returned, so the result always has the base's
// kind.
CAAnimationValue add(const CAAnimationValue& base, const CAAnimationValue& delta) {
    if (base.index() != delta.index()) return base;
    return std::visit(
        [&](const auto& a) -> CAAnimationValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(delta);
            if constexpr (std::is_same_v<T, double>) {
                return a + b;
            } else if constexpr (std::is_same_v<T, CGPoint>) {
                return CGPoint{a.x + b.x, a.y + b.y};
            } else if constexpr (std::is_same_v<T, CGSize>) {
                return CGSize{a.width + b.width, a.height + b.height};
            } else if constexpr (std::is_same_v<T, CGRect>) {
                return CGRect{{a.origin.x + b.origin.x, a.origin.y + b.origin.y},
                              {a.size.width + b.size.width, a.size.height + b.size.height}};
            } else if constexpr (std::is_same_v<T, CGAffineTransform>) {
                // The delta acts on a point first and the base after it: a delta that moves by 10
                // under a base that scales by 2 moves the result by 20.
                return CGAffineTransformConcat(b, a);
            } else if constexpr (std::is_same_v<T, UIColorPtr>) {
                if (isPattern(a) || isPattern(b)) return a;
                auto p = componentsOf(a), q = componentsOf(b);
                // The sum is clamped by colorFrom, so red 0.8 plus 0.5 gives 1. A null colour on
                // either side adds nothing.
                return colorFrom({p.red + q.red, p.green + q.green, p.blue + q.blue, p.alpha + q.alpha});
            } else {
                if (!sameShape(a, b)) return a;
                return combine(a, b, [](CGPoint p, CGPoint q) { return CGPoint{p.x + q.x, p.y + q.y}; });
            }
        },
        base);
}

CAAnimationValue difference(const CAAnimationValue& to, const CAAnimationValue& from) {
    if (to.index() != from.index()) return to;
    if (auto* a = std::get_if<CGAffineTransform>(&to)) {
        return CGAffineTransformConcat(CGAffineTransformInvert(std::get<CGAffineTransform>(from)), *a);
    }
    // Colours cannot take the general route below, because add clamps its result: red 0.2 less 0.5
    // would become 0 instead of -0.3.
    if (auto* a = std::get_if<UIColorPtr>(&to)) {
        if (isPattern(*a)) return *a;
        auto p = componentsOf(*a), q = componentsOf(std::get<UIColorPtr>(from));
        // Deltas may be negative, so they are not clamped like colours.
        return UIColor::colorWithRed(p.red - q.red, p.green - q.green, p.blue - q.blue, p.alpha - q.alpha);
    }
    // Subtracts by adding the negated start: point (5, 5) from (2, 1) gives (3, 4). For paths of
    // different shapes add returns its base, so the result is the target path itself.
    return add(to, scaled(from, -1));
}

CAAnimationValue scaled(const CAAnimationValue& delta, double times) {
    return std::visit(
        [&](const auto& a) -> CAAnimationValue {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, double>) {
                return a * times;
            } else if constexpr (std::is_same_v<T, CGPoint>) {
                return CGPoint{a.x * times, a.y * times};
            } else if constexpr (std::is_same_v<T, CGSize>) {
                return CGSize{a.width * times, a.height * times};
            } else if constexpr (std::is_same_v<T, CGRect>) {
                return CGRect{{a.origin.x * times, a.origin.y * times}, {a.size.width * times, a.size.height * times}};
            } else if constexpr (std::is_same_v<T, CGAffineTransform>) {
                // Moves from the identity towards the delta part by part, so 0 times gives no
                // change and a rotation of 30 degrees taken 3 times gives 90. Scale grows by its
                // distance from 1: 1.5 taken twice is 2, not 2.25.
                return mix(CGAffineTransformIdentity, a, times);
            } else if constexpr (std::is_same_v<T, UIColorPtr>) {
                // A missing colour stays null, which add later counts as clear. The channels below
                // are not clamped here, since a delta may be negative or exceed 1.
                if (!a || isPattern(a)) return a;
                auto c = a->components();
                return UIColor::colorWithRed(c.red * times, c.green * times, c.blue * times, c.alpha * times);
            } else {
                // The path is paired with itself only to reuse combine; the shapes match by
                // definition and the second point is ignored.
                return combine(a, a, [times](CGPoint p, CGPoint) { return CGPoint{p.x * times, p.y * times}; });
            }
        },
        delta);
}

bool equal(const CAAnimationValue& a, const CAAnimationValue& b) {
    if (a.index() != b.index()) return false;
    // Comparing the variants directly would compare colour pointers, so two equal colours in
    // separate objects would differ. A null colour equals only another null, not a clear colour.
    if (auto* color = std::get_if<UIColorPtr>(&a)) {
        const auto& other = std::get<UIColorPtr>(b);
        if (!*color || !other) return *color == other;
        return (*color)->isEqual(*other);
    }
    return a == b;
}

}  // namespace CAAnimationValues
