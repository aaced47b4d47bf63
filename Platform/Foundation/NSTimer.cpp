#include "NSTimer.h"

#include <cmath>

#include "Clock.h"

namespace {
// As on the phone, a repeating interval is never shorter than 0.1 ms.
constexpr double kMinimumInterval = 0.0001;
}  // namespace

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, Block block, bool repeats) {
    auto timer = createObject<NSTimer>();
    timer->interval_ = std::max(interval, kMinimumInterval);
    timer->repeats_ = repeats;
    timer->block_ = std::move(block);
    timer->fireAt_ = Clock::monotonicTime() + timer->interval_;
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, const NSObjectPtr& target,
                                                        const std::string& selector, Value userInfo,
                                                        bool repeats) {
    auto timer = timerWithTimeInterval(interval, Block(), repeats);
    timer->target_ = target;
    timer->selector_ = selector;
    timer->userInfo_ = std::move(userInfo);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, Block block, bool repeats) {
    auto timer = timerWithTimeInterval(interval, std::move(block), repeats);
    timer->addToRunLoop(RunLoopMode::Default);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, const NSObjectPtr& target,
                                                                 const std::string& selector, Value userInfo,
                                                                 bool repeats) {
    auto timer = timerWithTimeInterval(interval, target, selector, std::move(userInfo), repeats);
    timer->addToRunLoop(RunLoopMode::Default);
    return timer;
}

void NSTimer::addToRunLoop(RunLoopMode mode) {
    if (!valid_) return;
    modes_ |= static_cast<unsigned>(mode);
    schedule(fireAt_);
}

void NSTimer::schedule(double monotonicFireAt) {
    fireAt_ = monotonicFireAt;
    if (modes_ == 0 || !valid_) return;
    auto& loop = NSRunLoop::mainRunLoop();
    loop.cancel(entry_);
    if (fireAt_ >= kDistantFuture) {
        entry_ = nullptr;  // paused: nothing pending, nothing kept alive
        return;
    }
    auto self = std::static_pointer_cast<NSTimer>(shared_from_this());
    entry_ = loop.schedule(fireAt_, static_cast<RunLoopMode>(modes_), [self] { self->timerFired(); });
}

void NSTimer::timerFired() {
    auto keepAlive = std::static_pointer_cast<NSTimer>(shared_from_this());
    if (!valid_) return;
    if (repeats_) {
        // A timer that fell behind skips the firings it missed.
        double now = Clock::monotonicTime();
        double next = fireAt_ + interval_;
        if (next <= now) next += std::floor((now - next) / interval_ + 1) * interval_;
        schedule(next);
        runAction();
    } else {
        valid_ = false;
        entry_ = nullptr;
        runAction();
        target_ = nullptr;
        block_ = nullptr;
    }
}

void NSTimer::runAction() {
    auto self = std::static_pointer_cast<NSTimer>(shared_from_this());
    if (block_) {
        auto block = block_;  // the block may invalidate the timer and drop its copy
        block(self);
    } else if (target_) {
        auto target = target_;
        target->performAction(selector_, self);
    }
}

void NSTimer::fire() {
    if (!valid_) return;
    auto keepAlive = std::static_pointer_cast<NSTimer>(shared_from_this());
    runAction();
    if (!repeats_) invalidate();
}

void NSTimer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    NSRunLoop::mainRunLoop().cancel(entry_);
    entry_ = nullptr;
    target_ = nullptr;
    block_ = nullptr;
}

double NSTimer::fireDate() const {
    if (fireAt_ >= kDistantFuture) return kDistantFuture;
    return Clock::wallTime() + (fireAt_ - Clock::monotonicTime());
}

void NSTimer::setFireDate(double wallDate) {
    if (!valid_) return;
    double at = wallDate >= kDistantFuture ? kDistantFuture
                                           : Clock::monotonicTime() + (wallDate - Clock::wallTime());
    schedule(at);
}
