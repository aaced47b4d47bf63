#pragma once
// What the settings page tells its opener (my centre) about changes of the
// signed-in user's avatar, nickname and gender.
#include <cstdint>
#include <memory>
#include <string>

#include "UIImage.h"

class ZUVSettingController;

class ZUVSettingControllerDelegate {
public:
    virtual ~ZUVSettingControllerDelegate() = default;
    virtual void settingVcIconImage(const std::shared_ptr<ZUVSettingController>& controller, const UIImagePtr& image,
                                    const std::string& iconUrl) = 0;
    virtual void settingVcNickChange(const std::shared_ptr<ZUVSettingController>& controller,
                                     const std::string& nick) = 0;
    virtual void settingVcGenderChange(const std::shared_ptr<ZUVSettingController>& controller, int64_t gender) = 0;
};
