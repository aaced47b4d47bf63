/*
 * Runs an endless pulse as a chain rather than a repeating animation. pulseAnimateSignalBegin
 * animates the disc, its completion calls pulseAnimateSignalEnd, and that asks for the next begin
 * by selector name after the interval. The animating_ flag governs the chain: startPulse sets it,
 * stopPulse clears it, and a begin that finds it clear does nothing.
 */
#include "UI/Live/Views/UIPulseView.h"

#include "CALayer.h"

// The delayed call reaches the pulse by name, so kPulseSelector must stay in this table; other
// names go on to UIView.
bool UIPulseView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UIPulseView> actions{{kPulseSelector, &UIPulseView::pulseAnimateSignalBegin}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

bool UIPulseView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    color_ = UIColor::grayColor();
    viewAnimate_ = UIView::create(CGRectMake(0, 0, kDiscSide, kDiscSide));
    viewAnimate_->layer()->setCornerRadius(kDiscSide / 2);
    viewAnimate_->setClipsToBounds(true);
    viewAnimate_->setAlpha(0);
    addSubview(viewAnimate_);
    return true;
}

// Moves the centre instead of the frame, because UIKit leaves a view's frame undefined while its
// transform is not the identity, as during a pulse.
void UIPulseView::layoutSubviews() {
    UIView::layoutSubviews();
    // The disc keeps its size whatever the view's; only its centre follows.
    viewAnimate_->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
}

double UIPulseView::duration() {
    if (duration_ <= 0) duration_ = 1;
    return duration_;
}

double UIPulseView::intervalTime() {
    if (intervalTime_ < 0) intervalTime_ = 0;
    return intervalTime_;
}

void UIPulseView::startPulse() {
    if (animating_) return;
    animating_ = true;
    pulseAnimateSignalBegin();
}

void UIPulseView::pulseAnimateSignalBegin() {
    if (!animating_) return;
    viewAnimate_->setBackgroundColor(color_);
    viewAnimate_->setAlpha(1);
    viewAnimate_->setTransform(CGAffineTransformMakeScale(0, 0));
    // The completion holds the view weakly, so a running animation does not keep it alive, and the
    // chain ends if it is gone.
    std::weak_ptr<UIPulseView> weak = std::static_pointer_cast<UIPulseView>(shared_from_this());
    auto disc = viewAnimate_;
    UIView::animateWithDuration(
        duration(),
        [disc] {
            disc->setTransform(CGAffineTransformMakeScale(1, 1));
            disc->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->pulseAnimateSignalEnd();
        });
}

void UIPulseView::pulseAnimateSignalEnd() {
    viewAnimate_->setTransform(CGAffineTransformMakeScale(0, 0));
    // Dropping a waiting request first leaves at most one next pulse pending. With a duration of 1
    // and an interval of 0.5, pulses start about 1.5 seconds apart.
    cancelPreviousPerformRequestsWithTargetSelector(this, kPulseSelector, nullptr);
    performSelectorAfterDelay(kPulseSelector, nullptr, intervalTime());
}

void UIPulseView::stopPulse() {
    // Cleared before the animations are removed: a completion that still arrives can only schedule
    // a begin that returns at once.
    animating_ = false;
    cancelPreviousPerformRequestsWithTargetSelector(this, kPulseSelector, nullptr);
    viewAnimate_->setAlpha(0);
    viewAnimate_->layer()->removeAllAnimations();
    layer()->removeAllAnimations();
}
