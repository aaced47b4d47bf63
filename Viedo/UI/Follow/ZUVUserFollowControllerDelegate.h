#pragma once
// What ZUVUserFollowController tells its opener: a count of the user's changed (follow_count), after
// which the opener asks for the user's details again.
#include <memory>

#include "Json.h"

class ZUVUserFollowController;

class ZUVUserFollowControllerDelegate {
public:
    virtual ~ZUVUserFollowControllerDelegate() = default;
    virtual void followVc(const std::shared_ptr<ZUVUserFollowController>& controller, const Json& counter) = 0;
};
