/*
 * Runs an on/off switch that can be tapped or dragged. It keeps two states: on_ is the settled
 * value, while shownOn_ is the side the thumb shows and may differ from it during a drag.
 * applyState draws everything from shownOn_, the colours and the enabled flag, and showState wraps
 * it in an animation when asked. Lifting the finger settles on_ through setOnAnimated and sends
 * value-changed if it differs; a cancelled touch returns the thumb to on_.
 */
#include "UISwitch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSwitchThumbInset = 2;
// A finger that moves less than this is a tap.
constexpr double kSwitchDragSlop = 4;

}  // namespace

std::shared_ptr<UISwitch> UISwitch::create(CGRect frame) {
    return createObject<UISwitch>([&](UISwitch& view) { return view.initWithFrame(frame); });
}

bool UISwitch::initWithFrame(CGRect frame) {
    // The switch keeps its own size wherever it is placed.
    frame.size = CGSizeMake(kWidth, kHeight);
    if (!UIControl::initWithFrame(frame)) return false;
    setOpaque(false);
    onTintColor_ = UIColor::colorWithRGBValue(0x4CD964);
    offTintColor_ = UIColor::colorWithRGBValue(0xE5E5E5);
    thumbTintColor_ = UIColor::whiteColor();
    track_ = UIView::create(CGRectMake(0, 0, kWidth, kHeight));
    track_->setUserInteractionEnabled(false);
    track_->layer()->setCornerRadius(kHeight / 2);
    track_->layer()->setBorderWidth(1.5);
    addSubview(track_);
    double thumbSize = kHeight - 2 * kSwitchThumbInset;
    thumb_ = UIView::create(CGRectMake(kSwitchThumbInset, kSwitchThumbInset, thumbSize, thumbSize));
    thumb_->setUserInteractionEnabled(false);
    thumb_->layer()->setCornerRadius(thumbSize / 2);
    thumb_->layer()->setShadowColor(UIColor::blackColor());
    thumb_->layer()->setShadowOpacity(0.25f);
    thumb_->layer()->setShadowOffset(CGSizeMake(0, 2));
    thumb_->layer()->setShadowRadius(2);
    addSubview(thumb_);
    applyState();
    return true;
}

void UISwitch::setOnAnimated(bool on, bool animated) {
    // Both states are set together, so a call during a drag also moves the thumb. No event is sent
    // from here.
    on_ = on;
    shownOn_ = on;
    showState(animated);
}

void UISwitch::setOnTintColor(const UIColorPtr& color) {
    // A null colour brings back the default, so the stored colour is never null when applyState
    // uses it.
    onTintColor_ = color ? color : UIColor::colorWithRGBValue(0x4CD964);
    applyState();
}

void UISwitch::setOffTintColor(const UIColorPtr& color) {
    offTintColor_ = color ? color : UIColor::colorWithRGBValue(0xE5E5E5);
    applyState();
}

void UISwitch::setThumbTintColor(const UIColorPtr& color) {
    thumbTintColor_ = color ? color : UIColor::whiteColor();
    applyState();
}

CGSize UISwitch::sizeThatFits(CGSize) const {
    return CGSizeMake(kWidth, kHeight);
}

CGSize UISwitch::intrinsicContentSize() const {
    return CGSizeMake(kWidth, kHeight);
}

void UISwitch::layoutSubviews() {
    UIControl::layoutSubviews();
    applyState();
}

void UISwitch::showState(bool animated) {
    if (animated) {
        UIView::animateWithDuration(kAnimationDuration, [this] { applyState(); });
    } else {
        applyState();
    }
}

void UISwitch::applyState() {
    CGRect bounds = this->bounds();
    track_->setFrame(bounds);
    // The rounding follows the current height, so the ends stay half circles if the bounds change.
    track_->layer()->setCornerRadius(bounds.size.height / 2);
    track_->setBackgroundColor(shownOn_ ? onTintColor_ : UIColor::whiteColor());
    track_->layer()->setBorderColor(shownOn_ ? onTintColor_ : offTintColor_);
    double thumbSize = std::max(0.0, bounds.size.height - 2 * kSwitchThumbInset);
    // In bounds of 51 by 31 the thumb is 27 across and sits at x 2 when off and at 51 - 2 - 27 =
    // 22 when on.
    double x = shownOn_ ? bounds.size.width - kSwitchThumbInset - thumbSize : kSwitchThumbInset;
    thumb_->setFrame(CGRectMake(x, kSwitchThumbInset, thumbSize, thumbSize));
    thumb_->setBackgroundColor(thumbTintColor_);
    // A switch that cannot be used looks faded (its parts: the alpha of the
    // switch itself stays its owner's).
    track_->setAlpha(isEnabled() ? 1 : 0.5);
    thumb_->setAlpha(isEnabled() ? 1 : 0.5);
}

void UISwitch::stateDidChange() {
    // The parts' alpha depends on isEnabled, so a change of state has to draw them again.
    applyState();
}

bool UISwitch::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&) {
    trackingStart_ = touch->locationInView(sharedView());
    dragged_ = false;
    return true;
}

bool UISwitch::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&) {
    CGPoint location = touch->locationInView(sharedView());
    // Once set, the flag stays set for the whole touch, so sliding back to the start does not turn
    // a drag into a tap. Only sideways movement counts.
    if (std::fabs(location.x - trackingStart_.x) > kSwitchDragSlop) dragged_ = true;
    if (!dragged_) return true;
    bool onSide = location.x > bounds().size.width / 2;
    // The thumb animates only when the finger crosses the middle, not on each move. on_ is left
    // alone, so a cancel can still go back to it.
    if (onSide != shownOn_) {
        shownOn_ = onSide;
        showState(true);
    }
    return true;
}

void UISwitch::endTrackingWithTouch(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) {
    // A tap flips the switch when it lifts inside; a drag leaves it where the thumb is.
    bool newOn = dragged_ ? shownOn_ : (isTouchInside() ? !on_ : on_);
    // This must be worked out before setOnAnimated overwrites on_. A drag across and back ends on
    // the old side and sends nothing.
    bool changed = newOn != on_;
    setOnAnimated(newOn, true);
    if (changed) sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::cancelTrackingWithEvent(const std::shared_ptr<UIEvent>&) {
    // on_ has not changed during the touch, so this only undoes what the drag showed, and no event
    // is sent.
    setOnAnimated(on_, true);
}
