#pragma once
// Buttons made in one call: a custom-type button with a title or a pair of
// state images, and a touch-up-inside action on a (weak) target.
#include <memory>
#include <string>

#include "UIButton.h"

namespace UIButton_ButtonWith {

// The title in `titleColor` for the normal state, in the system font of
// `fontSize`.
std::shared_ptr<UIButton> buttonWithTitle(const std::string& title, double fontSize, const UIColorPtr& titleColor,
                                          const NSObjectPtr& target, const std::string& action);
// The image named `enableImage` for the normal state, `disableImage` for
// the disabled state.
std::shared_ptr<UIButton> buttonWithEnableImage(const std::string& enableImage, const std::string& disableImage,
                                                const NSObjectPtr& target, const std::string& action);
// The image named `normalImage` for the normal state, `selectedImage` for
// the selected state.
std::shared_ptr<UIButton> buttonWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                                const NSObjectPtr& target, const std::string& action);

}  // namespace UIButton_ButtonWith
