/*
 * Calls a block back on refreshes counted from the zero of the monotonic clock, through a chain of
 * run loop timers. Adding, pausing and a new interval go through restart, which drops the pending
 * timer and books one afresh. Each firing books its successor before it calls out.
 */
#include "DisplayLink.h"

#include <algorithm>
#include <cmath>

#include "Clock.h"

std::int64_t DisplayLink::refreshAt(double seconds) {
    // The small term is a fraction of a frame: a quotient of 2.9999999 for refresh 3 still gives
    // 3, not 2.
    return static_cast<std::int64_t>(std::floor(seconds / kFrameDuration + 1e-6));
}

double DisplayLink::refreshTime(std::int64_t refresh) {
    return static_cast<double>(refresh) * kFrameDuration;
}

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    auto link = createObject<DisplayLink>();
    link->callback_ = std::move(callback);
    return link;
}

DisplayLink::~DisplayLink() {
    NSRunLoop::mainRunLoop().cancel(next_);
}

void DisplayLink::addToRunLoop(RunLoopMode mode) {
    mode_ = mode;
    added_ = true;
    restart();
}

void DisplayLink::setFrameInterval(int interval) {
    frameInterval_ = std::max(1, interval);
    // Without a pending timer the link is paused or not added, and the next restart picks up the
    // interval.
    if (next_) restart();
}

void DisplayLink::setPaused(bool paused) {
    paused_ = paused;
    restart();
}

void DisplayLink::invalidate() {
    added_ = false;
    NSRunLoop::mainRunLoop().cancel(next_);
    next_ = nullptr;
    callback_ = nullptr;
}

void DisplayLink::restart() {
    NSRunLoop::mainRunLoop().cancel(next_);
    next_ = nullptr;
    if (paused_ || !added_) return;
    scheduleRefresh(refreshAt(Clock::monotonicTime()) + frameInterval_);
}

void DisplayLink::scheduleRefresh(std::int64_t refresh) {
    nextRefresh_ = refresh;
    std::weak_ptr<DisplayLink> weakSelf = std::static_pointer_cast<DisplayLink>(shared_from_this());
    // The weak reference keeps a pending timer from keeping the link alive.
    next_ = NSRunLoop::mainRunLoop().schedule(refreshTime(refresh), mode_, [weakSelf] {
        if (auto self = weakSelf.lock()) self->fired();
    });
}

void DisplayLink::fired() {
    timestamp_ = Clock::monotonicTime();
    // A link that fell behind skips the refreshes it missed, keeping to
    // every Nth one.
    std::int64_t missed = std::max<std::int64_t>(0, refreshAt(timestamp_) - nextRefresh_);
    // With refresh 10 due, interval 2 and a wake-up in refresh 13, missed is 3 and the next is 10
    // + 2 * 2 = 14. Booking comes before the callback so that pausing or invalidating inside it
    // cancels this timer.
    scheduleRefresh(nextRefresh_ + (missed / frameInterval_ + 1) * frameInterval_);
    if (callback_) {
        auto callback = callback_;  // the callback may invalidate the link and drop its copy
        callback(*this);
    }
}
