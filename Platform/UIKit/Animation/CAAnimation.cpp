/*
 * Turns the seconds since an animation's begin time into a position within one repeat and passes
 * it to applyMoment, which subclasses override. applyAt first asks the fill mode whether anything
 * shows, then folds the time into a single repeat and mirrors the reversed half. curveValue paces
 * the result last, so the curve applies to each repeat on its own.
 */
#include "CAAnimation.h"

#include <algorithm>
#include <cmath>

#include "Clock.h"

double CACurrentMediaTime() {
    return Clock::monotonicTime();
}

CAAnimationPtr CAAnimation::animation() {
    return createObject<CAAnimation>();
}

// A repeatDuration wins over repeatCount and is not doubled by reversing. A reversing 0.5 s
// animation repeated 3 times lasts 0.5 x 2 x 3 = 3 s.
double CAAnimation::activeDuration() const {
    double cycle = effectiveDuration() * (autoreverses ? 2 : 1);
    if (repeatDuration > 0) return repeatDuration;
    if (repeatCount > 0) return cycle * static_cast<double>(repeatCount);
    return cycle;
}

double CAAnimation::curveValue(double fraction, double) const {
    return timingFunction ? timingFunction->solve(fraction) : fraction;
}

bool CAAnimation::applyAt(CALayer& layer, double localTime) const {
    double active = activeDuration();
    bool fillsBackwards = fillMode == kCAFillModeBackwards || fillMode == kCAFillModeBoth;
    bool fillsForwards = fillMode == kCAFillModeForwards || fillMode == kCAFillModeBoth;
    if (localTime < 0 && !fillsBackwards) return false;
    if (localTime >= active && !fillsForwards) return false;
    double time = std::clamp(localTime, 0.0, active);

    double length = effectiveDuration();
    double cycle = length * (autoreverses ? 2 : 1);
    double iteration = std::floor(time / cycle);
    // The very end of the last repeat belongs to that repeat.
    double lastIteration = std::ceil(active / cycle) - 1;
    // With two repeats of 1 s, time 2 gives iteration 2; pulled back to 1 it leaves seconds = 1,
    // the end state, instead of 0.
    if (iteration > lastIteration && std::isfinite(lastIteration)) iteration = std::max(0.0, lastIteration);
    double seconds = time - iteration * cycle;
    if (autoreverses && seconds > length) seconds = cycle - seconds;
    seconds = std::clamp(seconds, 0.0, length);

    Moment moment;
    moment.iteration = iteration;
    moment.seconds = seconds;
    moment.progress = curveValue(seconds / length, seconds);
    applyMoment(layer, moment);
    return true;
}
