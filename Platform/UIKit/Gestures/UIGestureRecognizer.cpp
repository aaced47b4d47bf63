/*
 * Holds what recognizers have in common: targets, failure requirements, timers and the touches
 * they follow. setState merely asks the arbiter, which answers through changeState, to tell
 * observers, and sendActions, to call the targets. Timers started with runAfter end in the
 * arbiter's settle, so a recognizer whose wait is over can fail and be reset. Locations are kept
 * in window coordinates and converted when a view asks.
 */
#include "UIGestureRecognizer.h"

#include <algorithm>

#include "Clock.h"
#include "GestureArbiter.h"
#include "UIView.h"
#include "UIWindow.h"

std::shared_ptr<UIGestureRecognizer> UIGestureRecognizer::create(const NSObjectPtr& target, const std::string& action) {
    return createObject<UIGestureRecognizer>(
        [&](UIGestureRecognizer& recognizer) { return recognizer.initWithTarget(target, action); });
}

bool UIGestureRecognizer::initWithTarget(const NSObjectPtr& target, const std::string& action) {
    if (!NSObject::init()) return false;
    if (target && !action.empty()) addTarget(target, action);
    return true;
}

UIGestureRecognizer::~UIGestureRecognizer() {
    cancelTimers();
}

std::shared_ptr<UIGestureRecognizer> UIGestureRecognizer::sharedRecognizer() const {
    // shared_from_this needs a shared_ptr that already owns the object, so this cannot be called
    // from a constructor or the destructor.
    return std::const_pointer_cast<UIGestureRecognizer>(
        std::static_pointer_cast<const UIGestureRecognizer>(shared_from_this()));
}

void UIGestureRecognizer::addTarget(const NSObjectPtr& target, const std::string& action) {
    if (!target || action.empty()) return;
    for (const auto& entry : targets_) {
        // The same target and action pair is kept once, so one recognition does not call it twice.
        if (entry.target.lock() == target && entry.action == action) return;
    }
    targets_.push_back({target, action});
}

void UIGestureRecognizer::removeTarget(const NSObjectPtr& target, const std::string& action) {
    std::erase_if(targets_, [&](const Target& entry) {
        auto held = entry.target.lock();
        // A null target or an empty action matches anything: a target with an empty action removes
        // all of that target's entries, and leaving out both clears the list. Entries whose target
        // is gone are dropped along the way.
        return !held || ((!target || held == target) && (action.empty() || entry.action == action));
    });
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ is already false here, so actions sent by the cancellation see the recognizer
    // switched off. Switching it on again does not bring back touches already down, as recognizers
    // are attached at touch-down.
    if (!enabled) GestureArbiter::shared()->stop(*this);
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
    // A recognizer waiting for its own failure would make no sense, so that request is dropped.
    if (other && other.get() != this) failureRequirements_.push_back(other);
}

// Any one source is enough: the stored list, either recognizer's own rule, or either delegate. The
// list is read first, which spares the other calls when it already holds the answer.
bool UIGestureRecognizer::requiresFailureOf(const UIGestureRecognizer& other) const {
    if (&other == this) return false;
    for (const auto& weak : failureRequirements_) {
        if (weak.lock().get() == &other) return true;
    }
    auto self = sharedRecognizer();
    auto that = other.sharedRecognizer();
    if (shouldRequireFailureOfGestureRecognizer(that) || other.shouldBeRequiredToFailByGestureRecognizer(self)) return true;
    if (auto mine = delegate(); mine && mine->shouldRequireFailureOfGestureRecognizer(self, that)) return true;
    if (auto theirs = other.delegate(); theirs && theirs->shouldBeRequiredToFailByGestureRecognizer(that, self)) return true;
    return false;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
    GestureArbiter::shared()->requestState(*this, state);
}

void UIGestureRecognizer::changeState(UIGestureRecognizerState state) {
    // Setting the same state again tells observers nothing.
    if (state_ == state) return;
    auto old = state_;
    state_ = state;
    if (isObserved("state")) didChangeValueForKey("state", static_cast<int64_t>(old), static_cast<int64_t>(state));
}

Value UIGestureRecognizer::valueForKey(const std::string& key) const {
    if (key == "state") return static_cast<int64_t>(state_);
    return NSObject::valueForKey(key);
}

void UIGestureRecognizer::sendActions() {
    auto self = sharedRecognizer();  // an action may drop the last other reference
    // An action may add or remove targets, so the loop runs over a copy. A target removed during
    // the round is still called if it is alive.
    auto targets = targets_;
    for (const auto& entry : targets) {
        if (auto target = entry.target.lock()) target->performAction(entry.action, self);
    }
}

void UIGestureRecognizer::runAfter(double seconds, std::function<void()> block) {
    // A waiting timer does not keep the recognizer alive; if it is gone when the timer fires, the
    // block is skipped.
    std::weak_ptr<UIGestureRecognizer> weakSelf = sharedRecognizer();
    timers_.push_back(NSRunLoop::mainRunLoop().schedule(
        Clock::monotonicTime() + seconds, RunLoopMode::Common, [weakSelf, block = std::move(block)] {
            auto self = weakSelf.lock();
            if (!self) return;
            // Spent handles are swept out here, so timers_ does not grow with each wait.
            std::erase_if(self->timers_, [](const RunLoopTimerHandle& timer) { return !timer->pending; });
            block();
            // The block may have left nothing to wait for. A recognizer still possible, with no
            // touches, parked state or other timer, now fails and is reset.
            GestureArbiter::shared()->settle(*self);
        }));
}

void UIGestureRecognizer::cancelTimers() {
    // Moved to a local list first, so timers_ is already empty while the run loop is being called.
    auto timers = std::move(timers_);
    timers_.clear();
    for (const auto& timer : timers) NSRunLoop::mainRunLoop().cancel(timer);
}

bool UIGestureRecognizer::hasPendingTimers() const {
    return std::any_of(timers_.begin(), timers_.end(), [](const RunLoopTimerHandle& timer) { return timer->pending; });
}

// The plain average: touches at (100, 200) and (200, 300) give (150, 250). An empty set returns
// before the division.
CGPoint UIGestureRecognizer::centroid(const UITouchSet& touches) {
    CGPoint sum;
    for (const auto& touch : touches) {
        sum.x += touch->windowLocation.x;
        sum.y += touch->windowLocation.y;
    }
    if (touches.empty()) return sum;
    return {sum.x / touches.size(), sum.y / touches.size()};
}

void UIGestureRecognizer::noteLocation() {
    // Without touches the last known place is kept for locationInView.
    if (touches_.empty()) return;
    lastWindowLocation_ = centroid(touches_);
    lastWindow_ = touches_.front()->window();
}

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<UIView>& view) const {
    CGPoint point = touches_.empty() ? lastWindowLocation_ : centroid(touches_);
    auto window = touches_.empty() ? lastWindow_.lock() : touches_.front()->window();
    // With no view to convert to, or no window to convert from, the answer stays in window
    // coordinates.
    if (!view || !window) return point;
    return view->convertPointFromView(point, window);
}

CGPoint UIGestureRecognizer::locationOfTouchInView(int64_t index, const std::shared_ptr<UIView>& view) const {
    // An index out of range answers with the centroid instead of reading past the list.
    if (index < 0 || index >= numberOfTouches()) return locationInView(view);
    return touches_[static_cast<std::size_t>(index)]->locationInView(view);
}
