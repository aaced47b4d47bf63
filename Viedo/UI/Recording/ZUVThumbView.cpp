/*
 * Sets up, draws and hit-tests a trimmer handle. The initialiser used decides the look: drawRect
 * prefers a stored image, and otherwise builds the bar from the stored colour and side.
 */
#include "ZUVThumbView.h"

#include "CGContext.h"
#include "UIGraphics.h"
#include "UIBezierPath.h"

bool ZUVThumbView::initWithFrameThumbImage(CGRect frame, const UIImagePtr& thumbImage) {
    if (!initWithFrame(frame)) return false;
    thumbImage_ = thumbImage;
    return true;
}

bool ZUVThumbView::initWithFrameColor(CGRect frame, const UIColorPtr& color, bool right) {
    if (!initWithFrame(frame)) return false;
    color_ = color;
    isRight_ = right;
    return true;
}

void ZUVThumbView::drawRect(CGRect rect) {
    if (thumbImage_) {
        thumbImage_->drawInRect(rect);
        return;
    }
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect area = bounds();
    uint64_t outer = isRight_ ? (UIRectCornerTopRight | UIRectCornerBottomRight)
                              : (UIRectCornerTopLeft | UIRectCornerBottomLeft);
    context->setFillColor(color_ ? color_ : UIColor::clearColor());
    UIBezierPath::bezierPathWithRoundedRectByRoundingCorners(area, outer, CGSizeMake(3, 3))->fill();
    context->setFillColor(UIColor::colorWithWhite(0, 0.3));
    // The grips start at one, two and three fifths of the width and fill the middle third of the
    // height: in a 10 by 60 bar, x is 2, 4 and 6 and each runs from y 20 to 40.
    for (int i = 1; i <= 3; ++i) {
        CGRect grip = CGRectMake(area.origin.x + i * area.size.width / 5, area.origin.y + area.size.height / 3, 1,
                                 area.size.height / 3);
        UIBezierPath::bezierPathWithRoundedRect(grip, 1)->fill();
    }
}

// Only the width grows, so touches above or below still miss: a 10 point wide handle takes x from
// -30 up to 40.
bool ZUVThumbView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) {
    CGRect area = bounds();
    area.origin.x -= kHitSlop;
    area.size.width += 2 * kHitSlop;
    return CGRectContainsPoint(area, point);
}
