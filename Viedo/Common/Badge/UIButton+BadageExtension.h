#pragma once
// The one badge look buttons use: a white dot of about 8 points, centred
// 48 points from the button's left and 10 from its top, with no readable
// text (an empty text clears it).
#include <memory>
#include <string>

#include "UIButton.h"

namespace UIButton_BadageExtension {

void setDotDesc(const std::shared_ptr<UIButton>& button, const std::string& text);

}  // namespace UIButton_BadageExtension
