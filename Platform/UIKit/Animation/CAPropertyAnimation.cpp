/*
 * Reads the layer's value at the key path, asks the subclass for the animated value at this
 * moment, and writes the result back to the layer.
 */
#include "CAPropertyAnimation.h"

#include "CALayer.h"

void CAPropertyAnimation::applyMoment(CALayer& layer, const Moment& moment) const {
    auto base = layer.animatableValue(keyPath);
    if (!base) return;
    CAAnimationValue repeatDelta = *base;
    auto value = valueAt(moment.progress, *base, repeatDelta);
    if (!value) return;
    if (cumulative && moment.iteration > 0) {
        // In iteration 2, a change of 10 per repeat adds 20.
        value = CAAnimationValues::add(*value, CAAnimationValues::scaled(repeatDelta, moment.iteration));
    }
    if (additive) value = CAAnimationValues::add(*base, *value);
    layer.setAnimatableValue(keyPath, *value);
}
