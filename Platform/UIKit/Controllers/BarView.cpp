/*
 * Draws a bar's back with two image views, restyled together by updateBackground from the stored
 * tint, image and shadow image. A setter called before installBackground only stores its value;
 * installBackground ends with the same update, so early values show from the start.
 */
#include "BarView.h"

void BarView::setBarTintColor(const UIColorPtr& color) {
    barTintColor_ = color;
    updateBackground();
}

void BarView::setBackgroundImage(const UIImagePtr& image) {
    backgroundImage_ = image;
    updateBackground();
}

void BarView::setShadowImage(const UIImagePtr& image) {
    shadowImage_ = image;
    updateBackground();
}

void BarView::installBackground(HairlineEdge edge) {
    CGRect bounds = this->bounds();
    background_ = UIImageView::create(bounds);
    background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    insertSubviewAtIndex(background_, 0);
    bool top = edge == HairlineEdge::Top;
    hairline_ = UIImageView::create(CGRectMake(0, top ? -0.5 : bounds.size.height - 0.5, bounds.size.width, 0.5));
    // The flexible top margin keeps a bottom line at the lower edge when the bar's height changes.
    hairline_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                   (top ? UIViewAutoresizingNone : UIViewAutoresizingFlexibleTopMargin));
    insertSubviewAtIndex(hairline_, 1);
    updateBackground();
}

void BarView::updateBackground() {
    if (!background_) return;
    background_->setBackgroundColor(barTintColor_ ? barTintColor_ : standardBarColor());
    background_->setImage(backgroundImage_);
    // An image without pixels (the plain new image) or of no size.
    bool noHairline = shadowImage_ && (!shadowImage_->cgImage() || shadowImage_->size().width <= 0 ||
                                       shadowImage_->size().height <= 0);
    // Three cases: without a shadow image the line is black at 0.3 alpha, an image with pixels and
    // a size replaces it, and any other image hides it.
    hairline_->setHidden(noHairline);
    hairline_->setImage(noHairline ? nullptr : shadowImage_);
    hairline_->setBackgroundColor(shadowImage_ ? nullptr : UIColor::colorWithWhite(0, 0.3));
}
