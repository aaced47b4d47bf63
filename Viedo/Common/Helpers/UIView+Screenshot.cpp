/*
 * Draws a view, or a rectangle of it, into a bitmap context and returns the image.
 */
#include "Common/Helpers/UIView+Screenshot.h"

#include "UIGraphics.h"

namespace UIView_Screenshot {

UIImagePtr screenshotWithRect(const UIViewPtr& view, CGRect rect, bool drawViewHierarchy) {
    if (!view) return nullptr;
    // A scale of 0 stands for the main screen's scale.
    UIGraphicsBeginImageContextWithOptions(rect.size, false, 0);
    auto context = UIGraphicsGetCurrentContext();
    if (!context) {
        UIGraphicsEndImageContext();
        return nullptr;
    }
    // Shifts the drawing so that the rectangle's corner meets the image's: for an origin of (20,
    // 30), the view's point (20, 30) lands at (0, 0).
    context->translateCTM(-rect.origin.x, -rect.origin.y);
    // When the hierarchy drawing reports failure, the layer is rendered instead.
    if (!drawViewHierarchy || !view->drawViewHierarchyInRect(view->bounds(), false)) {
        view->layer()->renderInContext(*context);
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

UIImagePtr screenshot(const UIViewPtr& view) {
    return view ? screenshotWithRect(view, view->bounds(), true) : nullptr;
}

}  // namespace UIView_Screenshot
