#pragma once
// Pictures of a view as the screen shows it.
#include "Geometry.h"
#include "UIImage.h"
#include "UIView.h"

namespace UIView_Screenshot {

// The part `rect` (view coordinates) of the view at the screen's scale, on
// a transparent ground; null when the rectangle has no area. With
// `drawViewHierarchy` the view's tree is drawn as it stands, without a
// layout pass first; otherwise its layer is rendered.
UIImagePtr screenshotWithRect(const UIViewPtr& view, CGRect rect, bool drawViewHierarchy);
// The whole view.
UIImagePtr screenshot(const UIViewPtr& view);

}  // namespace UIView_Screenshot
