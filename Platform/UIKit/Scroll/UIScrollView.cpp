/*
 * Turns finger drags and programmatic requests into changes of the bounds' origin, and keeps the
 * motion, the run loop's tracking mode and the indicators in step. The pan drives handlePan;
 * dragBy applies each movement, and endDragging picks a target and hands a ScrollMotion to
 * startMotion. A display link then calls stepMotion until the motion is finished, and the state is
 * cleared before the delegate hears of it. Offset changes made here pass through setContentOffset.
 * A view has one motion at a time, and stopMotion leaves decelerating_ to its callers.
 */
#include "UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "Clock.h"
#include "GestureArbiter.h"
#include "GeometryValues.h"
#include "NSRunLoop.h"
#include "UIScrollViewPanGestureRecognizer.h"
#include "UIWindow.h"

using ScrollPhysics::clamp;

namespace {

constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorMargin = 3;
// A floor for very long content, in points like the two above; a track shorter than this still
// wins.
constexpr double kIndicatorMinimumLength = 7;

}  // namespace

std::shared_ptr<UIScrollView> UIScrollView::create(CGRect frame) {
    return createObject<UIScrollView>([&](UIScrollView& view) { return view.initWithFrame(frame); });
}

bool UIScrollView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setClipsToBounds(true);
    layer()->setScrollsContent(true);
    auto self = sharedScrollView();
    pan_ = UIScrollViewPanGestureRecognizer::create(self);
    // Weak, because the view holds the pan in pan_: a strong reference back would keep both alive
    // for good.
    pan_->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(self));
    addGestureRecognizer(pan_);
    return true;
}

// A view may go away in the middle of a scroll. Its beginTracking must still be matched, or the
// main run loop would stay in tracking mode.
UIScrollView::~UIScrollView() {
    if (motionLink_) motionLink_->invalidate();
    if (holdsTrackingMode_) NSRunLoop::mainRunLoop().endTracking();
}

std::shared_ptr<UIScrollView> UIScrollView::sharedScrollView() const {
    return std::static_pointer_cast<UIScrollView>(sharedView());
}

// The table is built once, on the first call, and shared by all scroll views. Names it lacks go on
// to UIView.
bool UIScrollView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UIScrollView> actions{{"handlePan:", &UIScrollView::handlePan}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

// Offset, size and insets.

void UIScrollView::setContentOffset(CGPoint offset) {
    CGPoint old = contentOffset();
    // An unchanged offset tells nobody. This also ends the recursion when a delegate sets a fixed
    // offset from inside scrollViewDidScroll.
    if (old == offset) return;
    auto self = sharedScrollView();  // the delegate may drop the last other reference
    CGRect bounds = this->bounds();
    // Not clamped: rubber-banding needs offsets outside the resting range.
    bounds.origin = offset;
    setBounds(bounds);
    contentOffsetDidChange();
    updateIndicators();
    if (auto delegate = this->delegate()) delegate->scrollViewDidScroll(self);
    // The new value is read again because the delegate may have moved the offset meanwhile. If 0
    // goes to 10 and the delegate sets 5, observers hear 10 to 5 from the inner call, then 0 to 5
    // from this one.
    if (isObserved("contentOffset")) {
        didChangeValueForKey("contentOffset", valueWithCGPoint(old), valueWithCGPoint(contentOffset()));
    }
}

void UIScrollView::setContentOffsetAnimated(CGPoint offset, bool animated) {
    // An interrupted motion ends silently: the calls that report an end come from stepMotion, when
    // a motion runs its course.
    stopMotion();
    if (decelerating_) decelerating_ = false;
    if (!animated) {
        setContentOffset(offset);
        // With a finger still down the mode stays held until the touch ends.
        if (!tracking_) releaseTrackingMode();
        return;
    }
    if (offset == contentOffset()) return;
    ScrollMotion motion;
    motion.kind = ScrollMotion::Kind::Animating;
    motion.from = contentOffset();
    motion.to = offset;
    motion.duration = kScrollAnimationDuration;
    startMotion(motion, MotionPurpose::Animation);
}

// The offset stays where it is, even if the new size leaves it outside the resting range.
void UIScrollView::setContentSize(CGSize size) {
    if (size == contentSize_) return;
    CGSize old = contentSize_;
    contentSize_ = size;
    updateIndicators();
    if (isObserved("contentSize")) didChangeValueForKey("contentSize", valueWithCGSize(old), valueWithCGSize(size));
}

// Changes the resting range but not the offset: after a top inset of 64 the minimum is -64, while
// an offset of 0 remains 0.
void UIScrollView::setContentInset(UIEdgeInsets inset) {
    if (inset == contentInset_) return;
    UIEdgeInsets old = contentInset_;
    contentInset_ = inset;
    updateIndicators();
    if (isObserved("contentInset")) {
        didChangeValueForKey("contentInset", valueWithUIEdgeInsets(old), valueWithUIEdgeInsets(inset));
    }
}

CGPoint UIScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

// Content 1000 high with a bottom inset of 50 in a view 400 high gives 1000 + 50 - 400 = 650.
// Content shorter than the view would give a value below the minimum, so the range shrinks to the
// single point `low` and low <= high holds for the clamping done with it.
CGPoint UIScrollView::maximumContentOffset() const {
    CGSize size = bounds().size;
    CGPoint low = minimumContentOffset();
    return {std::max(low.x, contentSize_.width + contentInset_.right - size.width),
            std::max(low.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Value UIScrollView::valueForKey(const std::string& key) const {
    if (key == "contentOffset") return valueWithCGPoint(contentOffset());
    if (key == "contentSize") return valueWithCGSize(contentSize_);
    if (key == "contentInset") return valueWithUIEdgeInsets(contentInset_);
    return UIView::valueForKey(key);
}

// Content that fits exactly does not scroll, unless it is set to bounce always.
bool UIScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::canScrollVertically() const {
    return alwaysBounceVertical || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

// Dragging.

bool UIScrollView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) {
    if (gestureRecognizer != pan_) return true;
    CGPoint translation = pan_->translationInView(sharedView());
    // The larger movement decides the axis, and a tie counts as vertical: (12, 5) asks about
    // horizontal scrolling, (5, 5) about vertical.
    bool horizontal = std::fabs(translation.x) > std::fabs(translation.y);
    return horizontal ? canScrollHorizontally() : canScrollVertically();
}

void UIScrollView::panTouchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    // Held from the first touch, before the pan has recognised a drag.
    holdTrackingMode();
    tracking_ = true;
    if (motion_) {
        // A finger on coasting content stops it, and that touch is the scroll view's alone.
        bool wasDecelerating = decelerating_;
        // An animation stops here as well, but only a deceleration takes the touch from the
        // content, hence the flag saved before it is cleared.
        stopMotion();
        decelerating_ = false;
        if (wasDecelerating) GestureArbiter::cancelTouchesForViews(touches, event);
    }
}

// During a drag the release is left to endDragging, and during a motion to stepMotion. This covers
// a touch that led to neither.
void UIScrollView::panTouchesFinished() {
    tracking_ = false;
    if (!dragging_ && !motion_) releaseTrackingMode();
}

void UIScrollView::handlePan(const NSObjectPtr&) {
    auto self = sharedScrollView();
    switch (pan_->state()) {
    case UIGestureRecognizerStateBegan:
        stopMotion();
        decelerating_ = false;
        dragging_ = true;
        // With the last translation at zero, the first dragBy applies the whole movement the pan
        // has gathered before it began.
        lastTranslation_ = CGPointZero;
        // Both the on-drag and the interactive mode end editing here, as the drag begins.
        if (keyboardDismissMode != UIScrollViewKeyboardDismissModeNone) {
            if (auto window = this->window()) window->endEditing(true);
        }
        if (auto delegate = this->delegate()) delegate->scrollViewWillBeginDragging(self);
        dragBy(pan_->translationInView(self));
        break;
    case UIGestureRecognizerStateChanged: dragBy(pan_->translationInView(self)); break;
    case UIGestureRecognizerStateEnded: endDragging(pan_->velocityInView(self)); break;
    // No fling without a velocity, but content past an edge or between pages still settles.
    case UIGestureRecognizerStateCancelled: endDragging(CGPointZero); break;
    default: break;
    }
}

void UIScrollView::dragBy(CGPoint translation) {
    // Moves by the change since the last step, from wherever the offset is
    // now: the delegate may have moved it in between.
    CGPoint delta{translation.x - lastTranslation_.x, translation.y - lastTranslation_.y};
    // Translations are totals, so -30 followed by -42 gives a delta of -12.
    lastTranslation_ = translation;
    CGPoint offset = contentOffset();
    CGPoint low = minimumContentOffset();
    CGPoint high = maximumContentOffset();
    if (canScrollHorizontally()) offset.x = ScrollPhysics::dragOffset(offset.x, delta.x, low.x, high.x, bounces);
    if (canScrollVertically()) offset.y = ScrollPhysics::dragOffset(offset.y, delta.y, low.y, high.y, bounces);
    setContentOffset(offset);
}

// Picks the resting place and either jumps there or starts a deceleration. A finger moving at
// -1500 points per second gives a velocity of 1.5 per millisecond; at the rate 0.998 that projects
// 1.5 * 0.998 / 0.002 = 748.5 points onwards, cut off at the edges of the range.
void UIScrollView::endDragging(CGPoint fingerVelocity) {
    auto self = sharedScrollView();
    // The content moves against the finger; per millisecond, as the delegate hears it.
    CGPoint velocity{canScrollHorizontally() ? -fingerVelocity.x / 1000 : 0,
                     canScrollVertically() ? -fingerVelocity.y / 1000 : 0};
    CGPoint offset = contentOffset();
    CGPoint low = minimumContentOffset();
    CGPoint high = maximumContentOffset();
    CGPoint target;
    if (pagingEnabled_) {
        CGSize page = bounds().size;
        target = {ScrollPhysics::pageOffset(offset.x, velocity.x, page.width, low.x, high.x),
                  ScrollPhysics::pageOffset(offset.y, velocity.y, page.height, low.y, high.y)};
    } else {
        target = {clamp(offset.x + ScrollPhysics::projectedDistance(velocity.x, decelerationRate), low.x, high.x),
                  clamp(offset.y + ScrollPhysics::projectedDistance(velocity.y, decelerationRate), low.y, high.y)};
        target = restingOffsetForRelease(target, velocity);
    }
    if (auto delegate = this->delegate()) delegate->scrollViewWillEndDragging(self, velocity, target);
    // The subclass hook and the delegate may both have moved the target, and content must not come
    // to rest beyond an edge.
    target = {clamp(target.x, low.x, high.x), clamp(target.y, low.y, high.y)};
    bool outOfRange = offset.x != clamp(offset.x, low.x, high.x) || offset.y != clamp(offset.y, low.y, high.y);
    // A target 0.4 points away on both axes is simply jumped to; from 0.5 on either axis the
    // content travels there.
    bool decelerate = std::fabs(target.x - offset.x) >= ScrollPhysics::kRestingDistance ||
                      std::fabs(target.y - offset.y) >= ScrollPhysics::kRestingDistance;
    // Cleared before the delegate is told, so that it finds the drag over if it asks.
    dragging_ = false;
    tracking_ = false;
    if (auto delegate = this->delegate()) delegate->scrollViewDidEndDragging(self, decelerate);
    if (!decelerate) {
        setContentOffset(target);
        releaseTrackingMode();
        // setContentOffset does nothing if the offset already equals the target, so the indicators
        // need this call to hide.
        updateIndicators();
        return;
    }
    // Set before the call below, so that a delegate which sets an offset through
    // setContentOffsetAnimated can clear it again.
    decelerating_ = true;
    if (auto delegate = this->delegate()) delegate->scrollViewWillBeginDecelerating(self);
    if (!decelerating_) return;  // the delegate stopped it
    ScrollMotion motion;
    motion.kind = ScrollMotion::Kind::Decelerating;
    // Read afresh, since the delegate calls above may have moved the content.
    motion.from = contentOffset();
    motion.to = target;
    // Pages and bounces settle briskly; a fling coasts at the view's rate.
    motion.rate = pagingEnabled_ || outOfRange ? UIScrollViewDecelerationRateFast : decelerationRate;
    startMotion(motion, MotionPurpose::Deceleration);
}

// Motion on the display link.

void UIScrollView::startMotion(const ScrollMotion& motion, MotionPurpose purpose) {
    stopMotion();
    motion_ = motion;
    // The clock starts here; callers leave startTime unset.
    motion_->startTime = Clock::monotonicTime();
    motionPurpose_ = purpose;
    // The view owns the link and the link its callback, so a strong reference would form a cycle.
    std::weak_ptr<UIScrollView> weakSelf = sharedScrollView();
    motionLink_ = DisplayLink::create([weakSelf](DisplayLink&) {
        if (auto self = weakSelf.lock()) self->stepMotion();
    });
    // Common modes, because a deceleration runs while the main run loop is in tracking mode and a
    // default-mode link would wait.
    motionLink_->addToRunLoop(RunLoopMode::Common);
    updateIndicators();
}

void UIScrollView::stepMotion() {
    if (!motion_) return;
    // Keeps the view alive through the delegate calls below.
    auto self = sharedScrollView();
    double now = Clock::monotonicTime();
    if (!motion_->isFinishedAt(now)) {
        setContentOffset(motion_->offsetAt(now));
        return;
    }
    // Copied out first, as stopMotion empties motion_.
    CGPoint target = motion_->to;
    MotionPurpose purpose = motionPurpose_;
    stopMotion();
    // Lands exactly on the target, which an exponential approach only comes near.
    setContentOffset(target);
    if (purpose == MotionPurpose::Deceleration) decelerating_ = false;
    if (!tracking_) releaseTrackingMode();
    updateIndicators();
    // Told last, with the motion already cleared, so the delegate may start another one from its
    // callback.
    auto delegate = this->delegate();
    if (!delegate) return;
    switch (purpose) {
    case MotionPurpose::Deceleration: delegate->scrollViewDidEndDecelerating(self); break;
    case MotionPurpose::Animation: delegate->scrollViewDidEndScrollingAnimation(self); break;
    case MotionPurpose::ScrollToTop: delegate->scrollViewDidScrollToTop(self); break;
    }
}

void UIScrollView::stopMotion() {
    const bool wasMoving = motion_.has_value();
    // Emptied before updateIndicators, which reads it to decide whether the content is moving.
    motion_.reset();
    if (motionLink_) {
        motionLink_->invalidate();
        motionLink_ = nullptr;
    }
    // A motion cut short (by an offset set to where the content already
    // is, say) takes its indicators with it.
    if (wasMoving) updateIndicators();
}

// The flag limits each view to one beginTracking at a time, however many touches arrive, so a
// single endTracking matches it.
void UIScrollView::holdTrackingMode() {
    if (holdsTrackingMode_) return;
    holdsTrackingMode_ = true;
    NSRunLoop::mainRunLoop().beginTracking();
}

void UIScrollView::releaseTrackingMode() {
    if (!holdsTrackingMode_) return;
    holdsTrackingMode_ = false;
    NSRunLoop::mainRunLoop().endTracking();
}

// Programmatic scrolling.

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    CGRect visible = UIEdgeInsetsInsetRect(bounds(), contentInset_);
    CGPoint offset = contentOffset();
    // The signed distance to scroll along one axis, 0 if the rect already shows. With 0 to 400
    // visible, a rect from 500 to 550 gives 550 - 400 = 150 and ends up at the far edge. A rect
    // longer than the visible part is aligned by its start.
    auto fit = [](double start, double length, double visibleStart, double visibleLength) {
        if (start < visibleStart || length > visibleLength) return start - visibleStart;
        if (start + length > visibleStart + visibleLength) return start + length - (visibleStart + visibleLength);
        return 0.0;
    };
    offset.x += fit(rect.origin.x, rect.size.width, visible.origin.x, visible.size.width);
    offset.y += fit(rect.origin.y, rect.size.height, visible.origin.y, visible.size.height);
    CGPoint low = minimumContentOffset();
    CGPoint high = maximumContentOffset();
    setContentOffsetAnimated({clamp(offset.x, low.x, high.x), clamp(offset.y, low.y, high.y)}, animated);
}

// Answers true only if an animation was started. The delegate is asked even when the content is
// already at the top.
bool UIScrollView::scrollToTopForStatusBarTap() {
    if (!scrollsToTop) return false;
    auto self = sharedScrollView();
    if (auto delegate = this->delegate(); delegate && !delegate->scrollViewShouldScrollToTop(self)) return false;
    // The top includes the inset, so it lies at -64 under a top inset of 64; the horizontal offset
    // is kept.
    CGPoint top{contentOffset().x, minimumContentOffset().y};
    if (top == contentOffset()) return false;
    stopMotion();
    decelerating_ = false;
    ScrollMotion motion;
    motion.kind = ScrollMotion::Kind::Animating;
    motion.from = contentOffset();
    motion.to = top;
    motion.duration = kScrollAnimationDuration;
    startMotion(motion, MotionPurpose::ScrollToTop);
    return true;
}

// Indicators: layers of their own, so they never show among the subviews.

void UIScrollView::makeIndicators() {
    // Both are made together, so one stands for the pair.
    if (verticalIndicator_) return;
    for (auto* indicator : {&horizontalIndicator_, &verticalIndicator_}) {
        *indicator = CALayer::layer();
        (*indicator)->setCornerRadius(kIndicatorThickness / 2);
        (*indicator)->setHidden(true);
        layer()->addSublayer(*indicator);
    }
}

bool UIScrollView::isShowingHorizontalIndicator() const {
    return horizontalIndicator_ && !horizontalIndicator_->isHidden();
}

bool UIScrollView::isShowingVerticalIndicator() const {
    return verticalIndicator_ && !verticalIndicator_->isHidden();
}

void UIScrollView::flashScrollIndicators() {
    indicatorsFlashing_ = true;
    updateIndicators();
    std::weak_ptr<UIScrollView> weakSelf = sharedScrollView();
    // Common modes again, so the flash also ends on time during a drag.
    NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + 0.5, RunLoopMode::Common, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->indicatorsFlashing_ = false;
            self->updateIndicators();
        }
    });
}

void UIScrollView::updateIndicators() {
    bool moving = tracking_ || dragging_ || motion_ || indicatorsFlashing_;
    bool showVertical = moving && showsVerticalScrollIndicator && canScrollVertically();
    bool showHorizontal = moving && showsHorizontalScrollIndicator && canScrollHorizontally();
    // A view that has never shown an indicator gets no layers for it. Once they exist, the code
    // goes on in order to hide them.
    if (!showVertical && !showHorizontal && !verticalIndicator_) return;
    makeIndicators();
    CGRect bounds = this->bounds();
    auto color = indicatorStyle == UIScrollViewIndicatorStyleWhite ? UIColor::colorWithWhite(1, 0.35)
                                                                    : UIColor::colorWithWhite(0, 0.35);
    UIEdgeInsets insets = scrollIndicatorInsets;
    // Length in proportion to the part of the content shown, placed along
    // the track by how far the content has scrolled.
    auto place = [&](double visible, double content, double offset, double trackLength) {
        // A view 400 high without insets has a track of 394. With content 1600 high the length is
        // 394 * 400 / 1600 = 98.5, and at offset 600 of 1200 the position is 0.5 * (394 - 98.5) =
        // 147.75.
        double length = content > 0 ? std::max(kIndicatorMinimumLength, trackLength * visible / content) : trackLength;
        length = std::min(length, trackLength);
        // At least 1, so content that just fits does not divide by zero.
        double range = std::max(1.0, content - visible);
        // Clamped, so during a rubber band the indicator waits at the end of its track.
        double position = clamp(offset / range, 0, 1) * (trackLength - length);
        return std::pair<double, double>{position, length};
    };
    verticalIndicator_->setHidden(!showVertical);
    horizontalIndicator_->setHidden(!showHorizontal);
    if (showVertical) {
        double track = bounds.size.height - insets.top - insets.bottom - 2 * kIndicatorMargin;
        // Insets count as content and the offset is taken from the resting minimum, so the
        // indicator starts at the very beginning of its track.
        auto [position, length] = place(bounds.size.height, contentSize_.height + contentInset_.top + contentInset_.bottom,
                                        bounds.origin.y + contentInset_.top, track);
        verticalIndicator_->setBackgroundColor(color);
        // Sublayers move with the bounds' origin. Adding it here keeps the indicator still on the
        // screen while the content scrolls.
        verticalIndicator_->setFrame(CGRectMake(bounds.origin.x + bounds.size.width - insets.right - kIndicatorMargin - kIndicatorThickness,
                                                bounds.origin.y + insets.top + kIndicatorMargin + position, kIndicatorThickness, length));
    }
    if (showHorizontal) {
        double track = bounds.size.width - insets.left - insets.right - 2 * kIndicatorMargin;
        auto [position, length] = place(bounds.size.width, contentSize_.width + contentInset_.left + contentInset_.right,
                                        bounds.origin.x + contentInset_.left, track);
        horizontalIndicator_->setBackgroundColor(color);
        horizontalIndicator_->setFrame(CGRectMake(bounds.origin.x + insets.left + kIndicatorMargin + position,
                                                  bounds.origin.y + bounds.size.height - insets.bottom - kIndicatorMargin - kIndicatorThickness,
                                                  length, kIndicatorThickness));
    }
    // Above whatever content was added since.
    for (const auto& indicator : {horizontalIndicator_, verticalIndicator_}) {
        if (!indicator->isHidden()) layer()->addSublayer(indicator);
    }
}

void UIScrollView::layoutSubviews() {
    UIView::layoutSubviews();
    // A new size changes the track and perhaps whether the content scrolls at all.
    updateIndicators();
}
