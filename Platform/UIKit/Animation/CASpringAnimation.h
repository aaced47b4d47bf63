#pragma once
// A basic animation paced by a damped spring: the value moves like a mass
// on a spring towards the target, overshooting when lightly damped. The
// duration cuts it off; settlingDuration is how long it takes to come to
// rest, the usual duration.
#include <memory>
#include <string>

#include "CABasicAnimation.h"

class CASpringAnimation;
using CASpringAnimationPtr = std::shared_ptr<CASpringAnimation>;

class CASpringAnimation : public CABasicAnimation {
public:
    static CASpringAnimationPtr animationWithKeyPath(const std::string& keyPath);
    // The spring a view animation asks for: a damping ratio (1 and above:
    // no overshoot), a start velocity in whole changes per second, coming to
    // rest within `duration`.
    static CASpringAnimationPtr animationWithDampingRatio(const std::string& keyPath, double dampingRatio,
                                                          double velocity, double duration);

    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    double initialVelocity = 0;  // whole changes per second

    double settlingDuration() const;
    // The shown fraction of the change `seconds` after the start.
    double springValue(double seconds) const;

protected:
    double curveValue(double fraction, double seconds) const override;
};
