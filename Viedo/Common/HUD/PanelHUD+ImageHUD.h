#pragma once
// A panel HUD with a named bundle image (tinted in the title colour) over
// a title, on a solid panel of the given colour and minimum size.
#include <memory>
#include <string>

#include "Geometry.h"
#include "PanelHUD.h"
#include "UIColor.h"
#include "UIView.h"

namespace PanelHUD_ImageHUD {

// Shows the HUD in `view` with a fade and answers it (null without a
// view). A delay above 0 hides it after that many seconds; otherwise it
// stays until the caller hides it. `offset` moves the panel from the
// view's centre; a corner radius of 0 keeps the panel's own.
std::shared_ptr<PanelHUD> showHUDWithImage(const std::string& imageName, const std::string& title, double fontSize,
                                           const UIColorPtr& titleColor, const UIColorPtr& backgroundColor,
                                           CGSize size, const UIViewPtr& view, double dismissAfterDelay,
                                           CGPoint offset, double cornerRadius);

}  // namespace PanelHUD_ImageHUD
