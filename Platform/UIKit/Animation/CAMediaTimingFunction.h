#pragma once
// The pace of an animation: a cubic Bezier curve from (0, 0) to (1, 1)
// mapping the fraction of time gone to the fraction of the change shown.
#include <memory>
#include <string>

#include "NSObject.h"

inline constexpr const char* kCAMediaTimingFunctionLinear = "linear";
inline constexpr const char* kCAMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kCAMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kCAMediaTimingFunctionDefault = "default";

class CAMediaTimingFunction;
using CAMediaTimingFunctionPtr = std::shared_ptr<CAMediaTimingFunction>;

class CAMediaTimingFunction : public NSObject {
public:
    // An unknown name gives the linear curve.
    static CAMediaTimingFunctionPtr functionWithName(const std::string& name);
    static CAMediaTimingFunctionPtr functionWithControlPoints(double x1, double y1, double x2, double y2);

    // The curve's value at `fraction` (0...1) of the time.
    double solve(double fraction) const;

private:
    double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
};
