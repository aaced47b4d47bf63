/*
 * Paints the whole bounds in one of two styles, reading the shared presenter's type anew at each
 * draw.
 */
#include "Common/PopView/ShadeView.h"

#include <algorithm>
#include <cmath>

#include "CGContext.h"
#include "Common/PopView/ZUVPopTool.h"
#include "UIGraphics.h"

std::shared_ptr<ShadeView> ShadeView::create(CGRect frame) {
    return createObject<ShadeView>([&](ShadeView& view) { return view.initWithFrame(frame); });
}

void ShadeView::drawRect(CGRect rect) {
    (void)rect;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect bounds = this->bounds();
    if (ZUVPopTool::shareInstance()->shadeBackgroundType == ZUVPopTool::kShadeFlat) {
        context->setFillColor(UIColor::colorWithWhite(0, 0.55));
        context->fillRect(bounds);
        return;
    }
    CGPoint center = CGPointMake(std::round(CGRectGetMidX(bounds)), std::round(CGRectGetMidY(bounds)));
    CGGradient gradient{{UIColor::colorWithRed(0, 0, 0, 0.3), UIColor::colorWithRed(0, 0, 0, 0.8)}, {0, 1}};
    // The longer side as radius keeps the corners short of the darkest value: at 375 x 667 a
    // corner lies about 383 from the centre, giving an alpha near 0.59.
    double radius = std::max(bounds.size.width, bounds.size.height);
    context->drawRadialGradient(gradient, center, 0, center, radius, kCGGradientDrawsAfterEndLocation);
}
