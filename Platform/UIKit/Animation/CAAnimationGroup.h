#pragma once
// Animations run together under one timing: each member's begin time is
// counted from the group's start, and members are cut off at the end of
// the group's duration. The group repeats, reverses and fills as a whole.
#include <memory>
#include <vector>

#include "CAAnimation.h"

class CAAnimationGroup;
using CAAnimationGroupPtr = std::shared_ptr<CAAnimationGroup>;

class CAAnimationGroup : public CAAnimation {
public:
    static CAAnimationGroupPtr animation();

    std::vector<CAAnimationPtr> animations;

protected:
    void applyMoment(CALayer& layer, const Moment& moment) const override;
};
