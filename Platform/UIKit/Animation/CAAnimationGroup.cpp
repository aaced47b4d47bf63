#include "CAAnimationGroup.h"

#include <cmath>

CAAnimationGroupPtr CAAnimationGroup::animation() {
    return createObject<CAAnimationGroup>();
}

void CAAnimationGroup::applyMoment(CALayer& layer, const Moment& moment) const {
    // The group's own curve paces the time its members see.
    double seconds = moment.progress * effectiveDuration();
    for (const auto& member : animations) {
        if (!member) continue;
        double time = seconds - member->beginTime;
        // A member that lasts as long as the group still shows at its end.
        double end = member->activeDuration();
        if (time >= end && time <= end + 1e-9) time = std::nextafter(end, 0.0);
        member->applyAt(layer, time);
    }
}
