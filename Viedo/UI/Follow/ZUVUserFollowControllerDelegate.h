#pragma once
// The opener of ZUVUserFollowController (my centre). The list itself never sends this:
// my centre hears of follow changes through "FollowOrCancelFollow".
#include <memory>

#include "Json.h"

class ZUVUserFollowController;

class ZUVUserFollowControllerDelegate {
public:
    virtual ~ZUVUserFollowControllerDelegate() = default;
    virtual void followVc(const std::shared_ptr<ZUVUserFollowController>& controller, const Json& counter) = 0;
};
