/*
 * Finds the pair of neighbouring values around the current progress and interpolates between them,
 * pacing the stretch with its own timing function if there is one. The base value is not used, and
 * progress outside the key times holds the first or last value.
 */
#include "CAKeyframeAnimation.h"

#include <algorithm>

CAKeyframeAnimationPtr CAKeyframeAnimation::animationWithKeyPath(const std::string& keyPath) {
    auto animation = createObject<CAKeyframeAnimation>();
    animation->keyPath = keyPath;
    return animation;
}

std::optional<CAAnimationValue> CAKeyframeAnimation::valueAt(double progress, const CAAnimationValue&,
                                                             CAAnimationValue& repeatDelta) const {
    if (values.empty()) return std::nullopt;
    std::size_t count = values.size();
    repeatDelta = CAAnimationValues::difference(values.back(), values.front());
    if (count == 1) return values.front();

    // A list of the wrong length is replaced as a whole by even spacing: three values get 0, 0.5
    // and 1.
    std::vector<double> times = keyTimes;
    if (times.size() != count) {
        times.resize(count);
        for (std::size_t i = 0; i < count; ++i) times[i] = static_cast<double>(i) / static_cast<double>(count - 1);
    }
    if (progress <= times.front()) return values.front();
    if (progress >= times.back()) return values.back();
    // The search stops at count - 2, so segment + 1 is a valid index. With times 0, 0.5 and 1,
    // progress 0.75 gives segment 1 and local 0.5.
    std::size_t segment = 0;
    while (segment + 2 < count && progress >= times[segment + 1]) ++segment;

    if (calculationMode == kCAAnimationDiscrete) return values[segment];
    double span = times[segment + 1] - times[segment];
    double local = span > 0 ? (progress - times[segment]) / span : 1;
    if (segment < timingFunctions.size() && timingFunctions[segment]) local = timingFunctions[segment]->solve(local);
    return CAAnimationValues::interpolate(values[segment], values[segment + 1], local);
}
