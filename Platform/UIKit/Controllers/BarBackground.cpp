/*
 * Puts two image views at the back of a bar, one filling it and one half a point high along an
 * edge, and restyles both on each update. update uses the views that install creates, so install
 * has to come first.
 */
#include "BarBackground.h"

void BarBackground::install(UIView& bar, HairlineEdge edge) {
    CGRect bounds = bar.bounds();
    background_ = UIImageView::create(bounds);
    background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    bar.insertSubviewAtIndex(background_, 0);
    bool top = edge == HairlineEdge::Top;
    // At the top the line lies just outside the bar, from y -0.5 to 0; at the bottom it takes the
    // last half point inside, 43.5 to 44 in a bar 44 high.
    hairline_ = UIImageView::create(CGRectMake(0, top ? -0.5 : bounds.size.height - 0.5, bounds.size.width, 0.5));
    hairline_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                   (top ? UIViewAutoresizingNone : UIViewAutoresizingFlexibleTopMargin));
    bar.insertSubviewAtIndex(hairline_, 1);
}

void BarBackground::update(const UIColorPtr& color, const UIImagePtr& image, const UIImagePtr& shadowImage,
                           const UIColorPtr& defaultColor) {
    background_->setBackgroundColor(color ? color : defaultColor);
    background_->setImage(image);
    bool noHairline = shadowImage && (shadowImage->size().width <= 0 || shadowImage->size().height <= 0);
    hairline_->setHidden(noHairline);
    hairline_->setImage(noHairline ? nullptr : shadowImage);
    hairline_->setBackgroundColor(shadowImage ? nullptr : UIColor::colorWithWhite(0, 0.3));
}
