#pragma once
// What ZUVUserFansController tells its opener: a count of the user's changed (fans_count), after
// which the opener asks for the user's details again.
#include <memory>

#include "Json.h"

class ZUVUserFansController;

class ZUVUserFansControllerDelegate {
public:
    virtual ~ZUVUserFansControllerDelegate() = default;
    virtual void fansVc(const std::shared_ptr<ZUVUserFansController>& controller, const Json& counter) = 0;
};
