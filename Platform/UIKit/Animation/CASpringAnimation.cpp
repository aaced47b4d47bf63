#include "CASpringAnimation.h"

#include <algorithm>
#include <cmath>

CASpringAnimationPtr CASpringAnimation::animationWithKeyPath(const std::string& keyPath) {
    auto animation = createObject<CASpringAnimation>();
    animation->keyPath = keyPath;
    return animation;
}

CASpringAnimationPtr CASpringAnimation::animationWithDampingRatio(const std::string& keyPath, double dampingRatio,
                                                                  double velocity, double duration) {
    auto animation = animationWithKeyPath(keyPath);
    double ratio = std::clamp(dampingRatio, 0.01, 1.0);
    duration = duration > 0 ? duration : kDefaultDuration;
    // The natural frequency that brings the motion within a thousandth of
    // its target by the end of `duration`.
    double omega = ratio < 1 ? std::log(1000.0) / (ratio * duration) : 9.23 / duration;
    animation->stiffness = omega * omega;
    animation->damping = 2 * ratio * omega;
    animation->initialVelocity = velocity;
    animation->duration = duration;
    return animation;
}

double CASpringAnimation::springValue(double t) const {
    double m = std::max(mass, 1e-6), k = std::max(stiffness, 1e-6);
    double omega = std::sqrt(k / m);
    double zeta = damping / (2 * std::sqrt(k * m));
    double v = initialVelocity;
    // The distance still to go, from 1 with speed -v towards 0.
    double rest;
    if (zeta < 1 - 1e-6) {
        double omegaD = omega * std::sqrt(1 - zeta * zeta);
        double b = (zeta * omega - v) / omegaD;
        rest = std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + b * std::sin(omegaD * t));
    } else if (zeta <= 1 + 1e-6) {
        rest = std::exp(-omega * t) * (1 + (omega - v) * t);
    } else {
        double root = std::sqrt(zeta * zeta - 1);
        double r1 = -omega * (zeta - root), r2 = -omega * (zeta + root);
        double c2 = (-v - r1) / (r2 - r1);
        double c1 = 1 - c2;
        rest = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 - rest;
}

double CASpringAnimation::settlingDuration() const {
    // The last moment the motion is a thousandth or more away from rest,
    // sampled at a 120th of a second.
    constexpr double kStep = 1.0 / 120;
    double last = 0;
    for (double t = 0; t < 60; t += kStep) {
        if (std::fabs(1 - springValue(t)) >= 1e-3) last = t;
        else if (t - last > 1) break;
    }
    return last + kStep;
}

double CASpringAnimation::curveValue(double, double seconds) const {
    return springValue(seconds);
}
