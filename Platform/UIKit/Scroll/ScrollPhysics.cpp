/*
 * Computes scroll offsets purely from the inputs, keeping no state between calls. Drags, flick
 * distances and page targets are separate functions, while ScrollMotion derives its position from
 * the time given, so skipped frames cause no drift.
 */
#include "ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace ScrollPhysics {

double clamp(double value, double low, double high) {
    // A high below low counts as low: clamp(5, 0, -20) gives 0.
    return std::max(low, std::min(value, std::max(low, high)));
}

double projectedDistance(double velocity, double rate) {
    if (rate <= 0 || rate >= 1) return 0;
    // Sums rate + rate² + ... per step: velocity 2 at rate 0.998 travels 998.
    return velocity * rate / (1 - rate);
}

double dragOffset(double offset, double delta, double low, double high, bool bounces) {
    double wanted = offset - delta;
    double resting = clamp(wanted, low, high);
    if (!bounces) return resting;
    double overshoot = wanted - resting;
    if (overshoot == 0) return wanted;
    // Only the part of this move that lies past the edge is halved.
    double alreadyPast = offset - clamp(offset, low, high);
    // With low 0, offset -10 and delta 20, the 10 already past stays whole and the new 20 is
    // halved, giving -20.
    if (alreadyPast * overshoot > 0) return resting + alreadyPast + (overshoot - alreadyPast) * 0.5;
    return resting + overshoot * 0.5;
}

double pageOffset(double offset, double velocity, double pageLength, double low, double high) {
    if (pageLength <= 0) return clamp(offset, low, high);
    double page = offset / pageLength;
    double target;
    // The small tolerance keeps page 2.0000001, a rounding error, from jumping to 3.
    if (velocity > kPagingFlickVelocity) target = std::ceil(page - 1e-6);
    else if (velocity < -kPagingFlickVelocity) target = std::floor(page + 1e-6);
    else target = std::round(page);
    return clamp(target * pageLength, low, high);
}

}  // namespace ScrollPhysics

namespace {

double easeInOut(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    return progress < 0.5 ? 2 * progress * progress : 1 - std::pow(-2 * progress + 2, 2) / 2;
}

}  // namespace

CGPoint ScrollMotion::offsetAt(double time) const {
    double elapsed = std::max(0.0, time - startTime);
    if (kind == Kind::Animating) {
        double eased = duration > 0 ? easeInOut(elapsed / duration) : 1;
        return {from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased};
    }
    // The share of the distance left after elapsed milliseconds: rate 0.998 leaves about 37% after
    // 500.
    double left = std::pow(rate, elapsed * 1000);
    return {to.x + (from.x - to.x) * left, to.y + (from.y - to.y) * left};
}

bool ScrollMotion::isFinishedAt(double time) const {
    if (kind == Kind::Animating) return time - startTime >= duration;
    CGPoint now = offsetAt(time);
    // Decay only approaches its target, so closeness on both axes ends it.
    return std::fabs(now.x - to.x) < ScrollPhysics::kRestingDistance &&
           std::fabs(now.y - to.y) < ScrollPhysics::kRestingDistance;
}
