/*
 * Settles the two ends of a change from whichever of the three optional values are set, then
 * interpolates between them. The end not given comes from the base value passed in, and the whole
 * change goes back through repeatDelta whatever the progress.
 */
#include "CABasicAnimation.h"

CABasicAnimationPtr CABasicAnimation::animationWithKeyPath(const std::string& keyPath) {
    auto animation = createObject<CABasicAnimation>();
    animation->keyPath = keyPath;
    return animation;
}

std::optional<CAAnimationValue> CABasicAnimation::valueAt(double progress, const CAAnimationValue& base,
                                                          CAAnimationValue& repeatDelta) const {
    using namespace CAAnimationValues;
    CAAnimationValue from = base, to = base;
    if (fromValue && toValue) {
        from = *fromValue;
        to = *toValue;
    } else if (fromValue && byValue) {
        from = *fromValue;
        to = add(*fromValue, *byValue);
    } else if (toValue && byValue) {
        from = add(*toValue, scaled(*byValue, -1));
        to = *toValue;
    } else if (fromValue) {
        from = *fromValue;
    } else if (toValue) {
        to = *toValue;
    } else if (byValue) {
        // With base 10 and byValue 5 this runs from 10 to 15, showing 12.5 at half progress.
        to = add(base, *byValue);
    }
    repeatDelta = difference(to, from);
    return interpolate(from, to, progress);
}
