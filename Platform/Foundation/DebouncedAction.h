#pragma once
// Runs an action on the main run loop a short while after a change asks
// for it; changes that come before it runs ride along with that one run.
// State kept in memory (a list the user edits, counters) is saved this way
// soon after each change, so a run that ends without its termination step
// (killed, crashed) loses at most the last moments, while a burst of
// changes costs one write. The action runs at most `delay` seconds after
// the first change it covers, however many follow.
#include <functional>
#include <memory>
#include <mutex>

#include "NSRunLoop.h"

class DebouncedAction {
public:
    DebouncedAction(double delay, std::function<void()> action);
    // A pending run is cancelled.
    ~DebouncedAction();
    DebouncedAction(const DebouncedAction&) = delete;
    DebouncedAction& operator=(const DebouncedAction&) = delete;

    // Any thread.
    void schedule();
    bool isPending() const;

private:
    struct State {
        std::mutex mutex;
        RunLoopTimerHandle pending;
        std::function<void()> action;
    };

    double delay_;
    std::shared_ptr<State> state_;
};
