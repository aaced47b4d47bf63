/*
 * Shows a value as a thumb on a two-part track and turns drags of that thumb back into values.
 * Every change of the value goes through setValueAnimated, which clamps it and then has placeParts
 * derive all frames from it; colours and the thumb image are handled apart from that in
 * updateLooks. A drag starts in beginTrackingWithTouch, which stores the grab offset and the
 * starting value that the later tracking calls rely on. Only the tracking methods send
 * value-changed, so setters called from code stay silent.
 */
#include "UISlider.h"

#include <algorithm>

namespace {

// How far around the thumb a finger still grabs it.
constexpr double kSliderGrabMargin = 10;

}  // namespace

std::shared_ptr<UISlider> UISlider::create(CGRect frame) {
    return createObject<UISlider>([&](UISlider& view) { return view.initWithFrame(frame); });
}

bool UISlider::initWithFrame(CGRect frame) {
    if (!UIControl::initWithFrame(frame)) return false;
    setOpaque(false);
    maximumTrack_ = UIView::create();
    minimumTrack_ = UIView::create();
    thumb_ = UIImageView::create();
    // The order matters: the full-length maximum track lies at the back, the minimum track covers
    // its left part and the thumb is on top. The parts take no touches themselves, so a finger on
    // the thumb reaches the slider.
    for (const UIViewPtr& part : {maximumTrack_, minimumTrack_, UIViewPtr(thumb_)}) {
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    maximumTrack_->layer()->setCornerRadius(kTrackHeight / 2);
    minimumTrack_->layer()->setCornerRadius(kTrackHeight / 2);
    updateLooks();
    placeParts();
    return true;
}

float UISlider::clamped(float value) const {
    // std::clamp is undefined when its upper bound is below its lower one, so the upper bound is
    // raised to at least the minimum.
    return std::clamp(value, minimumValue_, std::max(minimumValue_, maximumValue_));
}

void UISlider::setValueAnimated(float value, bool animated) {
    value_ = clamped(value);
    if (animated) UIView::animateWithDuration(kAnimationDuration, [this] { placeParts(); });
    else placeParts();
}

void UISlider::setMinimumValue(float value) {
    minimumValue_ = value;
    // The other end is pushed along so the range never turns inside out: with 0 to 1, a new
    // minimum of 5 gives 5 to 5, and the value becomes 5.
    if (maximumValue_ < value) maximumValue_ = value;
    // Setting the value to itself clamps it to the new range and moves the thumb, which shifts
    // even when the value stays the same.
    setValue(value_);
}

void UISlider::setMaximumValue(float value) {
    maximumValue_ = value;
    if (minimumValue_ > value) minimumValue_ = value;
    setValue(value_);
}

void UISlider::setMinimumTrackTintColor(const UIColorPtr& color) {
    minimumTrackTintColor_ = color;
    updateLooks();
}

void UISlider::setMaximumTrackTintColor(const UIColorPtr& color) {
    maximumTrackTintColor_ = color;
    updateLooks();
}

void UISlider::setThumbTintColor(const UIColorPtr& color) {
    thumbTintColor_ = color;
    updateLooks();
}

void UISlider::setThumbImage(const UIImagePtr& image, uint64_t state) {
    // A null image removes the entry, so the state falls back to the normal image again instead of
    // finding a stored null.
    if (image) thumbImages_[state] = image;
    else thumbImages_.erase(state);
    updateLooks();
    // Another image can have another size, which changes both the thumb's frame and its travel.
    placeParts();
}

UIImagePtr UISlider::thumbImageForState(uint64_t state) const {
    auto it = thumbImages_.find(state);
    if (it == thumbImages_.end()) it = thumbImages_.find(UIControlStateNormal);
    return it == thumbImages_.end() ? nullptr : it->second;
}

CGSize UISlider::thumbSize() const {
    if (auto image = currentThumbImage()) return image->size();
    return CGSizeMake(kThumbSize, kThumbSize);
}

CGRect UISlider::trackRectForBounds(CGRect bounds) const {
    return CGRectMake(bounds.origin.x, bounds.origin.y + (bounds.size.height - kTrackHeight) / 2, bounds.size.width,
                      kTrackHeight);
}

CGRect UISlider::thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const {
    (void)bounds;
    CGSize size = thumbSize();
    double range = maximumValue_ - minimumValue_;
    // An empty range would divide by zero, so the thumb then rests at the left end.
    double fraction = range > 0 ? (value - minimumValue_) / range : 0;
    // The thumb's centre runs from half a thumb in from the left end to half a thumb in from the right.
    double travel = std::max(0.0, trackRect.size.width - size.width);
    // With a track 128 wide and a thumb 28 wide the travel is 100, so a value of 0.25 in 0 to 1
    // puts the left edge at 25 and the centre at 39.
    double x = trackRect.origin.x + travel * fraction;
    double y = trackRect.origin.y + trackRect.size.height / 2 - size.height / 2;
    return CGRectMake(x, y, size.width, size.height);
}

CGSize UISlider::sizeThatFits(CGSize size) const {
    return CGSizeMake(size.width > 0 ? size.width : 118, std::max(31.0, thumbSize().height));
}

CGSize UISlider::intrinsicContentSize() const {
    return CGSizeMake(UIViewNoIntrinsicMetric, std::max(31.0, thumbSize().height));
}

void UISlider::layoutSubviews() {
    UIControl::layoutSubviews();
    placeParts();
}

void UISlider::placeParts() {
    CGRect bounds = this->bounds();
    CGRect track = trackRectForBounds(bounds);
    CGRect thumb = thumbRectForBounds(bounds, track, value_);
    // On a track shorter than half the thumb the thumb's centre lies beyond the track's end; the
    // clamp keeps the minimum track from sticking out there.
    double split = std::clamp(CGRectGetMidX(thumb), CGRectGetMinX(track), CGRectGetMaxX(track));
    minimumTrack_->setFrame(CGRectMake(track.origin.x, track.origin.y, split - track.origin.x, track.size.height));
    // The maximum track keeps its full length, as the minimum track hides the part before the
    // thumb.
    maximumTrack_->setFrame(track);
    thumb_->setFrame(thumb);
}

void UISlider::updateLooks() {
    minimumTrack_->setBackgroundColor(minimumTrackTintColor_ ? minimumTrackTintColor_ : tintColor());
    maximumTrack_->setBackgroundColor(maximumTrackTintColor_ ? maximumTrackTintColor_
                                                             : UIColor::colorWithRGBValue(0xB7B7B7));
    auto image = currentThumbImage();
    thumb_->setImage(image);
    if (image) {
        // The background, rounding and shadow belong to the drawn disc and have to be taken off,
        // or they would show around the image.
        thumb_->setBackgroundColor(nullptr);
        thumb_->layer()->setCornerRadius(0);
        thumb_->layer()->setShadowOpacity(0);
    } else {
        thumb_->setBackgroundColor(thumbTintColor_ ? thumbTintColor_ : UIColor::whiteColor());
        thumb_->layer()->setCornerRadius(kThumbSize / 2);
        thumb_->layer()->setShadowColor(UIColor::blackColor());
        thumb_->layer()->setShadowOpacity(0.25f);
        thumb_->layer()->setShadowOffset(CGSizeMake(0, 2));
        thumb_->layer()->setShadowRadius(2);
    }
}

void UISlider::stateDidChange() {
    // A new state may select another thumb image, so the looks and then the frames are renewed.
    updateLooks();
    placeParts();
}

void UISlider::tintColorDidChange() {
    updateLooks();
}

bool UISlider::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&) {
    // Only a finger on the thumb moves it.
    CGPoint location = touch->locationInView(sharedView());
    CGRect thumb = thumb_->frame();
    // The negative inset widens the target on all sides: a thumb of 28 can be grabbed within a
    // square of 48.
    if (!CGRectContainsPoint(CGRectInset(thumb, -kSliderGrabMargin, -kSliderGrabMargin), location)) return false;
    // Remembering where the thumb was grabbed keeps it from jumping to centre itself under the
    // finger on the first move.
    grabOffset_ = location.x - CGRectGetMidX(thumb);
    valueAtTouchDown_ = value_;
    return true;
}

bool UISlider::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&) {
    CGRect bounds = this->bounds();
    CGRect track = trackRectForBounds(bounds);
    double travel = std::max(0.0, track.size.width - thumbSize().width);
    double centreX = touch->locationInView(sharedView()).x - grabOffset_;
    // This is thumbRectForBounds run backwards, and the two must stay in step. With a track 128
    // wide from 0 and a thumb of 28, a centre at 64 gives (64 - 14) / 100 = 0.5.
    double fraction = travel > 0 ? (centreX - track.origin.x - thumbSize().width / 2) / travel : 0;
    float before = value_;
    setValue(static_cast<float>(minimumValue_ + std::clamp(fraction, 0.0, 1.0) * (maximumValue_ - minimumValue_)));
    // The comparison uses the clamped value, so dragging on past either end sends nothing more.
    if (continuous && value_ != before) sendActionsForControlEvents(UIControlEventValueChanged);
    return true;
}

void UISlider::endTrackingWithTouch(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) {
    // The value is compared with the one at touch down, so a drag that returns to its start sends
    // nothing.
    if (!continuous && value_ != valueAtTouchDown_) sendActionsForControlEvents(UIControlEventValueChanged);
}
