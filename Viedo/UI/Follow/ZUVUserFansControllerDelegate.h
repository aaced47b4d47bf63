#pragma once
// The opener of ZUVUserFansController (my centre). The list itself never sends this:
// my centre hears of follow changes through "FollowOrCancelFollow".
#include <memory>

#include "Json.h"

class ZUVUserFansController;

class ZUVUserFansControllerDelegate {
public:
    virtual ~ZUVUserFansControllerDelegate() = default;
    virtual void fansVc(const std::shared_ptr<ZUVUserFansController>& controller, const Json& counter) = 0;
};
