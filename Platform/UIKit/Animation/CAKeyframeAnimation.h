#pragma once
// A property animation through a list of values. Key times (0...1, one
// per value, rising) say when each value is reached; without them the
// values are evenly spaced. A timing function per segment paces it within
// the segment. The discrete mode jumps from value to value.
#include <memory>
#include <string>
#include <vector>

#include "CAPropertyAnimation.h"

inline constexpr const char* kCAAnimationLinear = "linear";
inline constexpr const char* kCAAnimationDiscrete = "discrete";
inline constexpr const char* kCAAnimationPaced = "paced";
inline constexpr const char* kCAAnimationCubic = "cubic";

class CAKeyframeAnimation;
using CAKeyframeAnimationPtr = std::shared_ptr<CAKeyframeAnimation>;

class CAKeyframeAnimation : public CAPropertyAnimation {
public:
    static CAKeyframeAnimationPtr animationWithKeyPath(const std::string& keyPath);

    std::vector<CAAnimationValue> values;
    std::vector<double> keyTimes;
    std::vector<CAMediaTimingFunctionPtr> timingFunctions;
    // Paced and cubic modes are drawn as linear.
    std::string calculationMode = kCAAnimationLinear;

protected:
    std::optional<CAAnimationValue> valueAt(double progress, const CAAnimationValue& base,
                                            CAAnimationValue& repeatDelta) const override;
};
