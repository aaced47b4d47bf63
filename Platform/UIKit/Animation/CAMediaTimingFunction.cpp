/*
 * Maps elapsed fraction to shown fraction along a cubic Bezier curve from (0, 0) to (1, 1). Time
 * is the curve's x and progress its y, so solve must first find the parameter t whose x matches
 * the fraction, then evaluate y there.
 */
#include "CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

CAMediaTimingFunctionPtr CAMediaTimingFunction::functionWithName(const std::string& name) {
    if (name == kCAMediaTimingFunctionEaseIn) return functionWithControlPoints(0.42, 0, 1, 1);
    if (name == kCAMediaTimingFunctionEaseOut) return functionWithControlPoints(0, 0, 0.58, 1);
    if (name == kCAMediaTimingFunctionEaseInEaseOut) return functionWithControlPoints(0.42, 0, 0.58, 1);
    if (name == kCAMediaTimingFunctionDefault) return functionWithControlPoints(0.25, 0.1, 0.25, 1);
    // An unknown name falls through to linear.
    return functionWithControlPoints(0, 0, 1, 1);
}

CAMediaTimingFunctionPtr CAMediaTimingFunction::functionWithControlPoints(double x1, double y1, double x2, double y2) {
    auto function = createObject<CAMediaTimingFunction>();
    // With both x values in 0...1, x never falls as t grows, which the bisection in solve depends
    // on. The y values stay free, so a curve may overshoot.
    function->x1_ = std::clamp(x1, 0.0, 1.0);
    function->y1_ = y1;
    function->x2_ = std::clamp(x2, 0.0, 1.0);
    function->y2_ = y2;
    return function;
}

namespace {

// One coordinate of the Bezier curve through 0, p1, p2, 1 at parameter t.
double bezier(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of bezier by t, used for Newton's steps.
double bezierSlope(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

double CAMediaTimingFunction::solve(double fraction) const {
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    // Here x and y are the same function of t, so the curve is the straight line.
    if (x1_ == y1_ && x2_ == y2_) return fraction;
    // Find the parameter whose x is `fraction`: Newton's method, with
    // bisection where the slope is too flat to trust.
    double t = fraction;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(x1_, x2_, t) - fraction;
        if (std::fabs(error) < 1e-9) return bezier(y1_, y2_, t);
        double slope = bezierSlope(x1_, x2_, t);
        if (std::fabs(slope) < 1e-6) break;
        t -= error / slope;
    }
    // Also reached when eight Newton steps were not enough. It restarts from the fraction and
    // halves 0...1 around the wanted x.
    double low = 0, high = 1;
    t = fraction;
    for (int i = 0; i < 60; ++i) {
        double x = bezier(x1_, x2_, t);
        if (std::fabs(x - fraction) < 1e-9) break;
        if (x < fraction) low = t;
        else high = t;
        t = (low + high) / 2;
    }
    return bezier(y1_, y2_, t);
}
