/*
 * Configures one custom-view HUD: it is attached to the view first, then given its image, panel,
 * text and colours, and last, if a delay is set, the timer that hides it.
 */
#include "Common/HUD/PanelHUD+ImageHUD.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "UIImageView.h"

namespace PanelHUD_ImageHUD {

std::shared_ptr<PanelHUD> showHUDWithImage(const std::string& imageName, const std::string& title, double fontSize,
                                           const UIColorPtr& titleColor, const UIColorPtr& backgroundColor,
                                           CGSize size, const UIViewPtr& view, double dismissAfterDelay,
                                           CGPoint offset, double cornerRadius) {
    auto hud = PanelHUD::showHUDAddedTo(view, true);
    if (!hud) return nullptr;
    hud->setMode(PanelHUDModeCustomView);
    auto image = UIImage::imageNamed(imageName);
    // Template rendering drops the image's own colours so that it takes the tint, which comes from
    // the content colour set further down. If the bundle has no such image, the HUD still appears
    // with an empty image view.
    hud->setCustomView(
        UIImageView::createWithImage(image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr));
    hud->bezelView()->setStyle(PanelHUDBackgroundStyleSolidColor);
    hud->bezelView()->setColor(backgroundColor);
    hud->setMinSize(size);
    hud->setMargin(0);
    hud->label()->setFont(MakeSystemFont(fontSize));
    // The app's texts are written in place and the bundle has no string
    // table, so the title is shown as given.
    hud->label()->setText(title);
    hud->setContentColor(titleColor);
    if (cornerRadius != 0) hud->bezelView()->layer()->setCornerRadius(cornerRadius);
    hud->setOffset(offset);
    if (dismissAfterDelay > 0) hud->hideAnimatedAfterDelay(true, dismissAfterDelay);
    return hud;
}

}  // namespace PanelHUD_ImageHUD
