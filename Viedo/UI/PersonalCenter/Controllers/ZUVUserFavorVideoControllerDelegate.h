#pragma once
// What ZUVUserFavorVideoController tells its opener: a count of the user's changed (favor_count), after
// which the opener asks for the user's details again.
#include <memory>

#include "Json.h"

class ZUVUserFavorVideoController;

class ZUVUserFavorVideoControllerDelegate {
public:
    virtual ~ZUVUserFavorVideoControllerDelegate() = default;
    virtual void favorVideoVc(const std::shared_ptr<ZUVUserFavorVideoController>& controller, const Json& counter) = 0;
};
