/*
 * Extrapolates the position from an anchor, a media time paired with the monotonic time at which
 * it was set.
 */
#include "PlaybackClock.h"

#include "Clock.h"

double PlaybackClock::seconds() const {
    if (!running_) return anchorSeconds_;
    return anchorSeconds_ + (Clock::monotonicTime() - anchorTime_) * rate_;
}

void PlaybackClock::set(double seconds) {
    anchorSeconds_ = seconds;
    anchorTime_ = Clock::monotonicTime();
}

void PlaybackClock::run(double rate) {
    set(this->seconds());
    // Anchored at the old rate first, or time already run would be counted again at the new one.
    rate_ = rate;
    running_ = true;
}

void PlaybackClock::hold() {
    set(seconds());
    running_ = false;
}

std::optional<double> PlaybackClock::monotonicTimeAt(double seconds) const {
    if (!running_ || rate_ <= 0) return std::nullopt;
    return anchorTime_ + (seconds - anchorSeconds_) / rate_;
}
