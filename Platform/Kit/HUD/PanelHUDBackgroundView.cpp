/*
 * Keeps a blur subview in step with the style: the initializer and both setters end in
 * updateLooks, which adds or drops the blur and reapplies the colour, while layout keeps the blur
 * as large as the view.
 */
#include "PanelHUDBackgroundView.h"

std::shared_ptr<PanelHUDBackgroundView> PanelHUDBackgroundView::create(CGRect frame) {
    return createObject<PanelHUDBackgroundView>([&](PanelHUDBackgroundView& view) { return view.initWithFrame(frame); });
}

bool PanelHUDBackgroundView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setOpaque(false);
    color_ = UIColor::clearColor();
    updateLooks();
    return true;
}

void PanelHUDBackgroundView::setStyle(PanelHUDBackgroundStyle style) {
    style_ = style;
    updateLooks();
}

void PanelHUDBackgroundView::setColor(const UIColorPtr& color) {
    // Null is stored as clear, so color_ stays non-null once the view is initialized.
    color_ = color ? color : UIColor::clearColor();
    updateLooks();
}

void PanelHUDBackgroundView::updateLooks() {
    if (style_ == PanelHUDBackgroundStyleBlur) {
        if (!blurView_) {
            blurView_ = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleLight));
            // Index 0 puts the blur behind other subviews.
            insertSubviewAtIndex(blurView_, 0);
            blurView_->setFrame(bounds());
        }
    } else if (blurView_) {
        blurView_->removeFromSuperview();
        blurView_ = nullptr;
    }
    setBackgroundColor(color_);
}

void PanelHUDBackgroundView::layoutSubviews() {
    UIView::layoutSubviews();
    if (blurView_) blurView_->setFrame(bounds());
}
