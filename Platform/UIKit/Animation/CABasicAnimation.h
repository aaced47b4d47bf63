#pragma once
// A property animation between two values. Missing ends are taken as on
// the phone: with only a target, from the property's own value; with only
// a start, to it; `byValue` is a change relative to whichever end is given.
#include <memory>
#include <optional>
#include <string>

#include "CAPropertyAnimation.h"

class CABasicAnimation;
using CABasicAnimationPtr = std::shared_ptr<CABasicAnimation>;

class CABasicAnimation : public CAPropertyAnimation {
public:
    static CABasicAnimationPtr animationWithKeyPath(const std::string& keyPath);

    std::optional<CAAnimationValue> fromValue;
    std::optional<CAAnimationValue> toValue;
    std::optional<CAAnimationValue> byValue;

protected:
    std::optional<CAAnimationValue> valueAt(double progress, const CAAnimationValue& base,
                                            CAAnimationValue& repeatDelta) const override;
};
