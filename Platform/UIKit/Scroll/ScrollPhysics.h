#pragma once
// The arithmetic of scrolling, kept apart from the view so it reads plainly.
//
// Deceleration follows the phone: the speed falls by a constant factor each
// millisecond (0.998 normally), so a fling at v points per millisecond
// travels v * rate / (1 - rate) points in all. The offset then approaches
// its resting place exponentially; it counts as arrived within half a point.
// Past an edge a finger moves the content half as far (rubber band).
#include "Geometry.h"

namespace ScrollPhysics {

// Below this speed (points per millisecond) a release does not page on.
inline constexpr double kPagingFlickVelocity = 0.3;
// How close counts as there.
inline constexpr double kRestingDistance = 0.5;

double projectedDistance(double velocity, double rate);

// The offset after a finger moved the content by `delta` (points, the
// finger's direction), with the resting range [low, high] on this axis.
double dragOffset(double offset, double delta, double low, double high, bool bounces);

// The page boundary a paging scroll view settles on from `offset` with the
// release `velocity`: onwards in the direction of a flick, else the nearest.
double pageOffset(double offset, double velocity, double pageLength, double low, double high);

double clamp(double value, double low, double high);

}  // namespace ScrollPhysics

// A movement of the offset over time: a deceleration (exponential approach
// at a rate per millisecond) or an animation (ease in and out over a
// duration).
struct ScrollMotion {
    enum class Kind { Decelerating, Animating };

    Kind kind = Kind::Decelerating;
    CGPoint from;
    CGPoint to;
    double startTime = 0;   // monotonic seconds
    double rate = 0.998;    // decelerating
    double duration = 0.3;  // animating

    CGPoint offsetAt(double time) const;
    bool isFinishedAt(double time) const;
};
