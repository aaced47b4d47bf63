/*
 * Builds a progress bar from two plain views, a track and a fill laid over it. Each setter stores
 * its value and then calls one of two helpers: placeFill works out both frames from the bounds and
 * the stored progress, and updateColors works out both backgrounds from the style, the stored
 * colours and the tint. Both helpers use the two views without a null check, so they may run only
 * after initWithFrame has made them.
 */
#include "UIProgressView.h"

#include <algorithm>

std::shared_ptr<UIProgressView> UIProgressView::create(CGRect frame) {
    return createObject<UIProgressView>([&](UIProgressView& view) { return view.initWithFrame(frame); });
}

std::shared_ptr<UIProgressView> UIProgressView::createWithProgressViewStyle(UIProgressViewStyle style) {
    // The width starts at zero, so nothing shows until the bar is given a wider frame.
    auto view = create(CGRectMake(0, 0, 0, kHeight));
    if (view) view->setProgressViewStyle(style);
    return view;
}

bool UIProgressView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setOpaque(false);
    setClipsToBounds(true);
    track_ = UIView::create();
    fill_ = UIView::create();
    track_->setUserInteractionEnabled(false);
    fill_->setUserInteractionEnabled(false);
    // The track goes in first so that the fill lies over it.
    addSubview(track_);
    addSubview(fill_);
    updateColors();
    placeFill();
    return true;
}

void UIProgressView::setProgressViewStyle(UIProgressViewStyle style) {
    style_ = style;
    updateColors();
}

void UIProgressView::setProgressAnimated(float progress, bool animated) {
    // Out-of-range input is pinned, so 1.4 is stored as 1 and the fill never outgrows the track.
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    if (animated) UIView::animateWithDuration(kAnimationDuration, [this] { placeFill(); });
    else placeFill();
}

void UIProgressView::setProgressTintColor(const UIColorPtr& color) {
    progressTintColor_ = color;
    updateColors();
}

void UIProgressView::setTrackTintColor(const UIColorPtr& color) {
    trackTintColor_ = color;
    updateColors();
}

CGSize UIProgressView::sizeThatFits(CGSize size) const {
    return CGSizeMake(size.width > 0 ? size.width : bounds().size.width, kHeight);
}

CGSize UIProgressView::intrinsicContentSize() const {
    return CGSizeMake(UIViewNoIntrinsicMetric, kHeight);
}

void UIProgressView::layoutSubviews() {
    UIView::layoutSubviews();
    placeFill();
}

void UIProgressView::tintColorDidChange() {
    updateColors();
}

void UIProgressView::placeFill() {
    CGRect bounds = this->bounds();
    track_->setFrame(bounds);
    // At a progress of 0.25 a bar 200 wide gets a fill 50 wide.
    fill_->setFrame(CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width * progress_, bounds.size.height));
}

void UIProgressView::updateColors() {
    // The tint is read here and not stored, which is why tintColorDidChange has to come back to
    // this method.
    fill_->setBackgroundColor(progressTintColor_ ? progressTintColor_ : tintColor());
    UIColorPtr defaultTrack =
        style_ == UIProgressViewStyleBar ? UIColor::clearColor() : UIColor::colorWithRGBValue(0xB7B7B7);
    track_->setBackgroundColor(trackTintColor_ ? trackTintColor_ : defaultTrack);
}
