#include "DisplayLink.h"

#include <algorithm>

#include "Clock.h"
#include "NSTimer.h"

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    auto link = createObject<DisplayLink>();
    link->callback_ = std::move(callback);
    return link;
}

void DisplayLink::addToRunLoop(RunLoopMode mode) {
    mode_ = mode;
    added_ = true;
    setPaused(paused_);
}

void DisplayLink::setFrameInterval(int interval) {
    frameInterval_ = std::max(1, interval);
    if (timer_) setPaused(paused_);
}

void DisplayLink::setPaused(bool paused) {
    paused_ = paused;
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
    }
    if (paused_ || !added_) return;
    std::weak_ptr<DisplayLink> weakSelf = std::static_pointer_cast<DisplayLink>(shared_from_this());
    timer_ = NSTimer::timerWithTimeInterval(
        kFrameDuration * frameInterval_,
        [weakSelf](const std::shared_ptr<NSTimer>&) {
            if (auto self = weakSelf.lock()) {
                self->timestamp_ = Clock::monotonicTime();
                if (self->callback_) self->callback_(*self);
            }
        },
        true);
    timer_->addToRunLoop(mode_);
}

void DisplayLink::invalidate() {
    added_ = false;
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    callback_ = nullptr;
}
