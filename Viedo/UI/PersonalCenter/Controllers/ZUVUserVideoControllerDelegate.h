#pragma once
// What ZUVUserVideoController tells its opener: a count of the user's changed (video_count), after
// which the opener asks for the user's details again.
#include <memory>

#include "Json.h"

class ZUVUserVideoController;

class ZUVUserVideoControllerDelegate {
public:
    virtual ~ZUVUserVideoControllerDelegate() = default;
    virtual void userVideoVc(const std::shared_ptr<ZUVUserVideoController>& controller, const Json& counter) = 0;
};
