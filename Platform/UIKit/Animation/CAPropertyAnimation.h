#pragma once
// An animation of one layer property named by a key path ("opacity",
// "position", "transform.rotation.z", "path", ...; see
// CALayer::animatableValue for the list).
#include <optional>
#include <string>

#include "CAAnimation.h"
#include "CAAnimationValue.h"

class CAPropertyAnimation : public CAAnimation {
public:
    std::string keyPath;
    // The animated value is added to the property's own value.
    bool additive = false;
    // Each repeat goes on from where the previous one ended.
    bool cumulative = false;

protected:
    void applyMoment(CALayer& layer, const Moment& moment) const override;
    // The value at `progress` of one repeat, given the value beneath
    // (`base`); the change of one whole repeat goes to `repeatDelta`.
    virtual std::optional<CAAnimationValue> valueAt(double progress, const CAAnimationValue& base,
                                                    CAAnimationValue& repeatDelta) const = 0;
};
