/*
 * Runs the state machine the recognizers share. For each event the window calls attach, deliver
 * and finishEvent in that order; recognizers answer through requestState, where a first
 * recognition must pass mayBegin and may be parked in pendingState_ until a rival fails. A
 * recognition fails the rivals it excludes and a failure can release parked ones, so recognize and
 * fail call each other. While delivering_ is set, finished recognizers are not reset, except
 * through stop; finishEvent settles them afterwards.
 */
#include "GestureArbiter.h"

#include <algorithm>
#include <map>

#include "SingletonRegistry.h"
#include "UIView.h"

namespace {

bool isFinishedState(UIGestureRecognizerState state) {
    return state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerStateCancelled ||
           state == UIGestureRecognizerStateFailed;
}

bool isActiveState(UIGestureRecognizerState state) {
    return state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged;
}

}  // namespace

std::shared_ptr<GestureArbiter> GestureArbiter::shared() {
    return SingletonRegistry::shared<GestureArbiter>();
}

bool GestureArbiter::isLive(const UIGestureRecognizer& recognizer) const {
    return std::any_of(live_.begin(), live_.end(), [&](const auto& live) { return live.get() == &recognizer; });
}

void GestureArbiter::attach(const std::shared_ptr<UITouch>& touch) {
    // Climbing the superviews gives a touch to the ancestors' recognizers as well, with the
    // innermost ones entering live_ first.
    for (auto view = touch->view(); view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->isEnabled()) continue;
            if (auto delegate = recognizer->delegate(); delegate && !delegate->shouldReceiveTouch(recognizer, touch)) {
                continue;
            }
            touch->addGestureRecognizer(recognizer);
            // A second finger may reach a recognizer that is already live. The touch is linked to
            // it all the same, but the list holds it once.
            if (!isLive(*recognizer)) live_.push_back(recognizer);
        }
    }
}

void GestureArbiter::deliver(const UITouchSet& changed, const std::shared_ptr<UIEvent>& event) {
    delivering_ = true;
    // The phase order is fixed: if one finger lands and another lifts in the same event, a
    // recognizer following both hears the landing first.
    for (UITouchPhase phase : {UITouchPhaseBegan, UITouchPhaseMoved, UITouchPhaseEnded, UITouchPhaseCancelled}) {
        // Callbacks can change live_, for example by disabling a recognizer, so the loop walks a
        // copy and checks isLive again at each turn.
        auto recognizers = live_;
        for (const auto& recognizer : recognizers) {
            if (!isLive(*recognizer) || !recognizer->isEnabled() || isFinishedState(recognizer->state())) continue;
            UITouchSet touches;
            for (const auto& touch : changed) {
                if (touch->phase != phase) continue;
                auto seen = touch->gestureRecognizers();
                if (std::find(seen.begin(), seen.end(), recognizer) != seen.end()) touches.push_back(touch);
            }
            if (touches.empty()) continue;
            // Touches join touches_ before the callback and leave in finishEvent, so a lifting
            // finger is still counted during touchesEnded.
            if (phase == UITouchPhaseBegan) {
                for (const auto& touch : touches) recognizer->touches_.push_back(touch);
            }
            recognizer->lastEvent_ = event;
            recognizer->noteLocation();
            switch (phase) {
            case UITouchPhaseBegan: recognizer->touchesBegan(touches, event); break;
            case UITouchPhaseMoved: recognizer->touchesMoved(touches, event); break;
            case UITouchPhaseEnded: recognizer->touchesEnded(touches, event); break;
            default: recognizer->touchesCancelled(touches, event); break;
            }
        }
    }
    delivering_ = false;
}

void GestureArbiter::finishEvent(const UITouchSet& changed) {
    for (const auto& touch : changed) {
        if (!touch->isFinished()) continue;
        for (const auto& recognizer : live_) {
            auto& touches = recognizer->touches_;
            if (std::find(touches.begin(), touches.end(), touch) == touches.end()) continue;
            // Noted while the finger is still in the set, so that a recognizer left without
            // touches can report a location.
            recognizer->noteLocation();
            std::erase(touches, touch);
        }
    }
    // settle may take recognizers out of live_, hence the copy.
    auto recognizers = live_;
    for (const auto& recognizer : recognizers) settle(*recognizer);
}

void GestureArbiter::settle(UIGestureRecognizer& recognizer) {
    // During delivery the lifted fingers are still in touches_, so the decision is left to
    // finishEvent.
    if (delivering_ || !isLive(recognizer)) return;
    // A recognizer left with nothing to wait for cannot be its gesture any more.
    if (recognizer.state_ == UIGestureRecognizerStatePossible && recognizer.touches_.empty() &&
        !recognizer.pendingState_ && !recognizer.hasPendingTimers()) {
        // fail releases those waiting on this recognizer; with no touches left, the reset below
        // then follows at once.
        fail(recognizer);
    }
    resetIfFinished(recognizer);
}

// Treats the state as a request. Ended asked from possible is a gesture recognized in one step,
// such as a tap, and passes the same checks as Began. Changed is ignored unless the gesture has
// begun, and Failed asked of a running gesture becomes Cancelled.
void GestureArbiter::requestState(UIGestureRecognizer& recognizer, UIGestureRecognizerState state) {
    // The actions may drop the last outside reference while this method is still running.
    auto keep = recognizer.sharedRecognizer();
    UIGestureRecognizerState current = recognizer.state_;
    if (isFinishedState(current)) return;
    switch (state) {
    case UIGestureRecognizerStatePossible: return;
    case UIGestureRecognizerStateBegan:
        if (current == UIGestureRecognizerStatePossible) tryToRecognize(recognizer, state);
        break;
    case UIGestureRecognizerStateChanged:
        if (isActiveState(current)) {
            // changeState does nothing if the state is already Changed, but the actions go out on
            // each request, so a drag reports every step it asks for.
            recognizer.changeState(UIGestureRecognizerStateChanged);
            recognizer.sendActions();
        }
        break;
    case UIGestureRecognizerStateEnded:
        if (current == UIGestureRecognizerStatePossible) {
            tryToRecognize(recognizer, state);
        } else {
            recognizer.changeState(UIGestureRecognizerStateEnded);
            recognizer.sendActions();
        }
        break;
    case UIGestureRecognizerStateCancelled:
    case UIGestureRecognizerStateFailed:
        if (isActiveState(current)) {
            recognizer.changeState(UIGestureRecognizerStateCancelled);
            recognizer.sendActions();
        } else {
            fail(recognizer);
        }
        break;
    }
    // Outside a delivery, as from a timer, no finishEvent is sure to follow, so a finished
    // recognizer is reset here.
    if (!delivering_) resetIfFinished(recognizer);
}

void GestureArbiter::tryToRecognize(UIGestureRecognizer& recognizer, UIGestureRecognizerState state) {
    if (!mayBegin(recognizer)) {
        fail(recognizer);
        return;
    }
    if (waitsForAnotherToFail(recognizer)) {
        // The state stays possible while parked. If Began is parked and Ended is asked for before
        // the release, Ended replaces it and the recognizer later goes straight from possible to
        // ended.
        recognizer.pendingState_ = state;
        return;
    }
    recognize(recognizer, state);
}

void GestureArbiter::recognize(UIGestureRecognizer& recognizer, UIGestureRecognizerState state) {
    recognizer.pendingState_.reset();
    // Changed before the others are failed: a failure can release a parked recognizer, and its
    // mayBegin must already see this one running.
    recognizer.changeState(state);
    // Whoever cannot run alongside the winner, or waited for it to fail, fails.
    auto others = live_;
    for (const auto& other : others) {
        // The state is read afresh each turn, since failing one recognizer may have moved others
        // on.
        if (other.get() == &recognizer || other->state_ != UIGestureRecognizerStatePossible) continue;
        if (prevents(recognizer, *other) || other->requiresFailureOf(recognizer)) fail(*other);
    }
    // Views lose the touches before the actions run.
    if (recognizer.cancelsTouchesInView) cancelTouchesForViews(recognizer.touches_, recognizer.lastEvent_.lock());
    recognizer.sendActions();
}

void GestureArbiter::fail(UIGestureRecognizer& recognizer) {
    if (isFinishedState(recognizer.state_)) return;
    recognizer.pendingState_.reset();
    // Must come before the search below, because waitsForAnotherToFail counts recognizers that are
    // still possible.
    recognizer.changeState(UIGestureRecognizerStateFailed);
    // Recognitions held back for this failure may go ahead now.
    auto others = live_;
    // A single tap that requires a double tap to fail sits here with Ended parked, and is
    // recognized once the double tap fails. If it waits for yet another recognizer, it stays
    // parked.
    for (const auto& waiting : others) {
        if (!waiting->pendingState_ || !waiting->requiresFailureOf(recognizer)) continue;
        if (waitsForAnotherToFail(*waiting)) continue;
        auto state = *waiting->pendingState_;
        waiting->pendingState_.reset();
        // Asked again, because another gesture may have begun while this one was parked.
        if (mayBegin(*waiting)) recognize(*waiting, state);
        else fail(*waiting);
        if (!delivering_) resetIfFinished(*waiting);
    }
}

bool GestureArbiter::mayBegin(UIGestureRecognizer& recognizer) const {
    if (!recognizer.isEnabled()) return false;
    auto self = recognizer.sharedRecognizer();
    // The views under the fingers, out to the recognizer's own view, may object
    // (a button keeps its ancestors' taps off its own taps).
    auto home = recognizer.view();
    std::vector<UIView*> asked;
    auto ask = [&](const UIViewPtr& view) {
        // Fingers can share ancestors, so each view is asked once. A repeat counts as yes, since a
        // no would already have ended the search.
        if (std::find(asked.begin(), asked.end(), view.get()) != asked.end()) return true;
        asked.push_back(view.get());
        return view->gestureRecognizerShouldBegin(self);
    };
    for (const auto& touch : recognizer.touches_) {
        for (auto view = touch->view(); view && view != home; view = view->superview()) {
            if (!ask(view)) return false;
        }
    }
    if (home && !ask(home)) return false;
    if (auto delegate = recognizer.delegate(); delegate && !delegate->gestureRecognizerShouldBegin(self)) return false;
    // A running gesture blocks this one unless the two may run together or either side declines
    // the prevention.
    for (const auto& other : live_) {
        if (other.get() != &recognizer && isActiveState(other->state_) && prevents(*other, recognizer)) return false;
    }
    return true;
}

// Only live recognizers that are still possible hold others up; one that received no touch delays
// nobody.
bool GestureArbiter::waitsForAnotherToFail(const UIGestureRecognizer& recognizer) const {
    return std::any_of(live_.begin(), live_.end(), [&](const auto& other) {
        return other.get() != &recognizer && other->state_ == UIGestureRecognizerStatePossible &&
               recognizer.requiresFailureOf(*other);
    });
}

// Consent from either delegate is enough. The arguments swap so that each delegate gets its own
// recognizer first.
bool GestureArbiter::mayRunTogether(const UIGestureRecognizer& a, const UIGestureRecognizer& b) {
    auto first = a.sharedRecognizer();
    auto second = b.sharedRecognizer();
    if (auto delegate = a.delegate(); delegate && delegate->shouldRecognizeSimultaneouslyWithGestureRecognizer(first, second)) {
        return true;
    }
    auto delegate = b.delegate();
    return delegate && delegate->shouldRecognizeSimultaneouslyWithGestureRecognizer(second, first);
}

// Has a direction: the winner must be able to prevent, and the other must accept being prevented.
// Swapping the arguments can change the answer.
bool GestureArbiter::prevents(const UIGestureRecognizer& winner, const UIGestureRecognizer& other) {
    if (mayRunTogether(winner, other)) return false;
    return winner.canPreventGestureRecognizer(other.sharedRecognizer()) &&
           other.canBePreventedByGestureRecognizer(winner.sharedRecognizer());
}

void GestureArbiter::cancelTouchesForViews(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    std::vector<std::pair<UIViewPtr, UITouchSet>> byView;
    for (const auto& touch : touches) {
        if (touch->cancelledForView) continue;
        // Marked even if the view has heard nothing yet, so that UIWindow::sendEvent holds back
        // the touch's beginning too.
        touch->cancelledForView = true;
        auto view = touch->view();
        if (!touch->deliveredToView || !view) continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](const auto& entry) { return entry.first == view; });
        if (it == byView.end()) byView.push_back({view, {touch}});
        else it->second.push_back(touch);
    }
    // Called after all touches are marked, so a nested call from a handler does not cancel them
    // twice.
    for (const auto& [view, group] : byView) view->touchesCancelled(group, event);
}

void GestureArbiter::stop(UIGestureRecognizer& recognizer) {
    auto keep = recognizer.sharedRecognizer();
    if (isActiveState(recognizer.state_)) {
        recognizer.changeState(UIGestureRecognizerStateCancelled);
        recognizer.sendActions();
    } else if (recognizer.state_ == UIGestureRecognizerStatePossible) {
        fail(recognizer);
    }
    // The touches already down go on without it.
    for (const auto& touch : recognizer.touches_) touch->removeGestureRecognizer(&recognizer);
    // Does not wait for the fingers to lift. The touches had to be unlinked first, because reset
    // empties touches_.
    reset(recognizer);
}

void GestureArbiter::resetIfFinished(UIGestureRecognizer& recognizer) {
    // A gesture that finished with a finger still down keeps its finished state, and deliver skips
    // it until the finger lifts.
    if (isFinishedState(recognizer.state_) && recognizer.touches_.empty()) reset(recognizer);
}

void GestureArbiter::reset(UIGestureRecognizer& recognizer) {
    // live_ may hold the last reference, and erasing it would destroy the recognizer halfway
    // through.
    auto keep = recognizer.sharedRecognizer();
    std::erase_if(live_, [&](const auto& live) { return live.get() == &recognizer; });
    recognizer.touches_.clear();
    recognizer.pendingState_.reset();
    // Otherwise a delayed block from this gesture could fire into the next one.
    recognizer.cancelTimers();
    recognizer.changeState(UIGestureRecognizerStatePossible);
    // Runs last, when the recognizer is possible again and has no touches or timers.
    recognizer.reset();
}
