/*
 * Animates a card's shade and box between a hidden and a shown state, with setState() applying
 * alpha and scale together. The blocks hold the views weakly, so a card dropped in the middle of
 * an animation is not kept alive by it.
 */
#include "Common/Alert/ZUVPopAnimation.h"

namespace ZUVPopAnimation {

void setState(const UIViewPtr& shade, const UIViewPtr& box, double alpha, double scale) {
    shade->setAlpha(alpha);
    box->setAlpha(alpha);
    box->setTransform(CGAffineTransformMakeScale(scale, scale));
}

void popIn(const UIViewPtr& shade, const UIViewPtr& box, std::function<bool()> settles) {
    // Set outside the animation block, so the growth starts from here and not from the views'
    // current look.
    setState(shade, box, 0, kHiddenScale);
    std::weak_ptr<UIView> weakShade = shade;
    std::weak_ptr<UIView> weakBox = box;
    UIView::animateWithDuration(
        0.2,
        [weakShade, weakBox] {
            auto shadeNow = weakShade.lock();
            auto boxNow = weakBox.lock();
            if (shadeNow && boxNow) setState(shadeNow, boxNow, 1, kOvershootScale);
        },
        [weakBox, settles = std::move(settles)](bool) {
            // The second step runs only on a true answer; an empty function counts as false and
            // leaves the box at 1.1.
            if (!settles || !settles()) return;
            UIView::animateWithDuration(0.1, [weakBox] {
                if (auto boxNow = weakBox.lock()) boxNow->setTransform(CGAffineTransformIdentity);
            });
        });
}

void popOut(const UIViewPtr& card, const UIViewPtr& shade, const UIViewPtr& box) {
    std::weak_ptr<UIView> weakCard = card;
    std::weak_ptr<UIView> weakShade = shade;
    std::weak_ptr<UIView> weakBox = box;
    UIView::animateWithDuration(
        0.2,
        [weakShade, weakBox] {
            auto shadeNow = weakShade.lock();
            auto boxNow = weakBox.lock();
            if (shadeNow && boxNow) setState(shadeNow, boxNow, 0, kHiddenScale);
        },
        [weakCard](bool) {
            // Removal waits for the completion, as doing it earlier would cut the fade short.
            if (auto cardNow = weakCard.lock()) cardNow->removeFromSuperview();
        });
}

}  // namespace ZUVPopAnimation
