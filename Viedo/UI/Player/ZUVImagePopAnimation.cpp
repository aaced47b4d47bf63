/*
 * Converts the rectangle to window coordinates, lays a temporary image view there and lets one
 * UIView animation change it, with the completion block taking it down again.
 */
#include "UI/Player/ZUVImagePopAnimation.h"

#include "UIApplication.h"
#include "UIImageView.h"
#include "UIWindow.h"

namespace ZUVImagePopAnimation {

void popImage(const UIImagePtr& image, const UIView& view, CGRect rect) {
    if (!image) return;
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    auto pop = UIImageView::create(view.convertRectToView(rect, window));
    pop->setImage(image);
    window->addSubview(pop);
    UIView::animateWithDuration(
        kDuration,
        [pop] {
            // Scaling works about the view's centre, so the copy grows evenly on all sides.
            pop->setTransform(CGAffineTransformMakeScale(kScale, kScale));
            pop->setAlpha(0);
        },
        [pop](bool) { pop->removeFromSuperview(); });
}

}  // namespace ZUVImagePopAnimation
