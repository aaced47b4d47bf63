/*
 * Backs the view with a BlurBackdropLayer and copies the effect's radius and tint into it, so the
 * layer holds the blur settings while the view keeps the effect and a content view sized to its
 * bounds.
 */
#include "UIVisualEffectView.h"

#include "BlurBackdropLayer.h"

std::shared_ptr<UIVisualEffectView> UIVisualEffectView::create(const std::shared_ptr<UIBlurEffect>& effect) {
    return createObject<UIVisualEffectView>([&](UIVisualEffectView& view) { return view.initWithEffect(effect); });
}

bool UIVisualEffectView::initWithEffect(const std::shared_ptr<UIBlurEffect>& effect) {
    if (!initWithFrame(CGRectZero)) return false;
    contentView_ = UIView::create();
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
    setEffect(effect);
    return true;
}

CALayerPtr UIVisualEffectView::makeLayer() {
    return BlurBackdropLayer::layer();
}

void UIVisualEffectView::setEffect(const std::shared_ptr<UIBlurEffect>& effect) {
    effect_ = effect;
    // The unchecked cast relies on makeLayer supplying a BlurBackdropLayer.
    auto backdrop = std::static_pointer_cast<BlurBackdropLayer>(layer());
    backdrop->setBlurRadius(effect ? effect->blurRadius() : 0);
    backdrop->setTintColor(effect ? effect->tintColor() : nullptr);
}

void UIVisualEffectView::layoutSubviews() {
    UIView::layoutSubviews();
    // Null until initWithEffect creates it, so an earlier layout has nothing to size.
    if (contentView_) contentView_->setFrame(bounds());
}
