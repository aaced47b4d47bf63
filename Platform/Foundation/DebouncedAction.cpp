/*
 * Folds repeated requests into one main-run-loop timer: the first schedule() sets it, and later
 * calls return while it is pending.
 */
#include "DebouncedAction.h"

#include "Clock.h"

DebouncedAction::DebouncedAction(double delay, std::function<void()> action)
    : delay_(delay), state_(std::make_shared<State>()) {
    state_->action = std::move(action);
}

DebouncedAction::~DebouncedAction() {
    std::lock_guard lock(state_->mutex);
    if (state_->pending) NSRunLoop::mainRunLoop().cancel(state_->pending);
}

void DebouncedAction::schedule() {
    std::lock_guard lock(state_->mutex);
    if (state_->pending) return;
    // The timer holds the state weakly, so it does nothing once the owner is gone.
    std::weak_ptr<State> weak = state_;
    state_->pending = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + delay_, RunLoopMode::Common, [weak] {
        auto state = weak.lock();
        if (!state) return;
        {
            // Unlocked before the action runs, because the action may call schedule(), which takes
            // this mutex.
            std::lock_guard lock(state->mutex);
            state->pending = nullptr;
        }
        // Changes made while the action runs schedule a run of their own.
        state->action();
    });
}

bool DebouncedAction::isPending() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending != nullptr;
}
