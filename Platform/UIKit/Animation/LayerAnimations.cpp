/*
 * Keeps the animations of one layer from the time they are added until they end or are taken off.
 * Adding one works out its begin and end times and schedules run-loop timers; the end timer leads
 * to reachedEnd, while removal, replacement and destruction lead to interrupt. Both routes share
 * one StopNotice per animation, which lets only the first outcome through. applyTo writes the
 * current state onto a presentation layer, and finish ends an animation ahead of its timer.
 */
#include "LayerAnimations.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "AnimationCenter.h"
#include "CALayer.h"

namespace {

// Animations ending later than this (a repeat count of "forever", or one
// as large as 2^31 turns of a spinner) count as endless: no timer.
constexpr double kLongestEnding = 1e6;

std::uint64_t nextSequence() {
    // Numbers start at 1 and are shared by all layers; a timer finds its entry by number because
    // positions in running_ shift as entries are erased.
    static std::atomic<std::uint64_t> sequence{0};
    return ++sequence;
}

void cancelTimer(const std::weak_ptr<RunLoopTimerEntry>& timer) {
    if (auto entry = timer.lock()) NSRunLoop::mainRunLoop().cancel(entry);
}

}  // namespace

struct LayerAnimations::StopNotice {
    CAAnimationPtr animation;
    std::weak_ptr<CAAnimationDelegate> delegate;
    std::function<void(bool)> completion;
    bool told = false;

    void tell(bool finished) {
        if (told) return;
        // Set before the calls below, so a delegate that causes a second tell gets nothing more.
        told = true;
        if (auto watcher = delegate.lock()) watcher->animationDidStop(*animation, finished);
        if (auto block = std::move(completion)) block(finished);
    }
};

LayerAnimations::LayerAnimations(std::weak_ptr<CALayer> layer) : layer_(std::move(layer)) {
    AnimationCenter::track(this);
}

LayerAnimations::~LayerAnimations() {
    AnimationCenter::untrack(this);
    interrupt(std::move(running_));
}

void LayerAnimations::add(const CAAnimationPtr& animation, const std::string& key) {
    if (!animation) return;
    // Only animations with the same non-empty key replace each other; those with an empty key run
    // side by side.
    if (!key.empty()) remove(key);

    double now = CACurrentMediaTime();
    Running running;
    running.key = key;
    running.animation = animation;
    running.sequence = nextSequence();
    running.begin = animation->beginTime > 0 ? animation->beginTime : now;
    running.end = running.begin + animation->activeDuration();

    auto notice = std::make_shared<StopNotice>();
    notice->animation = animation;
    notice->delegate = animation->delegate;
    // Moved out so that the animation kept in running_ does not hold the block and what it
    // captures; the notice owns it from here on.
    notice->completion = std::move(animation->completion);
    animation->completion = nullptr;
    running.notice = notice;

    auto& loop = NSRunLoop::mainRunLoop();
    // An infinite end fails isfinite, and one second repeated 2^31 times ends after about 2.1e9 s,
    // past the 1e6 limit. Both are kept without a timer.
    if (std::isfinite(running.end) && running.end - now < kLongestEnding) {
        std::weak_ptr<CALayer> weakLayer = layer_;
        std::uint64_t sequence = running.sequence;
        running.endTimer = loop.schedule(running.end, RunLoopMode::Common, [this, weakLayer, sequence, notice] {
            // The layer owns this object; while it lives, so do we.
            if (auto layer = weakLayer.lock()) reachedEnd(sequence);
            notice->tell(true);
        });
    } else {
        running.heldNotice = notice;
    }
    // A start timer is made only if a delegate is set by now; one set later does not hear of the
    // start.
    if (!animation->delegate.expired()) {
        running.startTimer = loop.schedule(running.begin, RunLoopMode::Common, [animation] {
            if (auto watcher = animation->delegate.lock()) watcher->animationDidStart(*animation);
        });
    }
    running_.push_back(std::move(running));
}

CAAnimationPtr LayerAnimations::find(const std::string& key) const {
    for (const auto& running : running_) {
        if (!key.empty() && running.key == key) return running.animation;
    }
    return nullptr;
}

void LayerAnimations::remove(const std::string& key) {
    if (key.empty()) return;
    std::vector<Running> removed;
    for (auto it = running_.begin(); it != running_.end();) {
        if (it->key == key) {
            removed.push_back(std::move(*it));
            it = running_.erase(it);
        } else {
            ++it;
        }
    }
    interrupt(std::move(removed));
}

void LayerAnimations::removeAll() {
    interrupt(std::exchange(running_, {}));
}

std::vector<std::string> LayerAnimations::keys() const {
    std::vector<std::string> keys;
    for (const auto& running : running_) {
        if (!running.key.empty()) keys.push_back(running.key);
    }
    return keys;
}

void LayerAnimations::applyTo(CALayer& presentation, double now) const {
    // Order counts: a later animation of the same property starts from what the earlier ones wrote
    // to the presentation.
    for (const auto& running : running_) {
        // To the nanosecond, so that 0.15 s into an animation is 0.15 and
        // not whatever the clock's large values leave of it.
        double local = std::round((now - running.begin) * 1e9) / 1e9;
        running.animation->applyAt(presentation, local);
    }
}

void LayerAnimations::interrupt(std::vector<Running> removed) {
    for (auto& running : removed) {
        cancelTimer(running.startTimer);
        // A stopped entry has reached its end, which reports true, so it gets no second notice.
        if (running.stopped) continue;
        // Taken before the timer (which may hold the only reference) goes.
        auto notice = running.notice.lock();
        cancelTimer(running.endTimer);
        if (!notice) continue;
        // Queued rather than called, so a delegate or completion cannot change the animations
        // while add or remove is still at work.
        NSRunLoop::mainRunLoop().enqueue([notice] { notice->tell(false); });
    }
}

void LayerAnimations::reachedEnd(std::uint64_t sequence) {
    auto it = std::find_if(running_.begin(), running_.end(),
                           [&](const Running& running) { return running.sequence == sequence; });
    if (it == running_.end()) return;
    if (it->animation->removedOnCompletion) {
        running_.erase(it);
        if (auto layer = layer_.lock()) layer->markChanged();
    } else {
        // The entry stays for applyTo to show, but endings, finish and interrupt's notices pass
        // over it.
        it->stopped = true;
        it->heldNotice = nullptr;
    }
}

std::vector<LayerAnimations::Ending> LayerAnimations::endings() const {
    std::vector<Ending> endings;
    for (const auto& running : running_) {
        // Endless animations were given no end timer, so their empty weak pointer counts as
        // expired and leaves them out.
        if (!running.stopped && !running.endTimer.expired()) endings.push_back({running.end, running.sequence});
    }
    return endings;
}

void LayerAnimations::finish(std::uint64_t sequence) {
    auto it = std::find_if(running_.begin(), running_.end(),
                           [&](const Running& running) { return running.sequence == sequence; });
    if (it == running_.end() || it->stopped) return;
    // Locked first, because cancelling the end timer may drop the last strong reference to the
    // notice.
    auto notice = it->notice.lock();
    cancelTimer(it->endTimer);
    cancelTimer(it->startTimer);
    // This may erase the entry, so the iterator must not be used afterwards.
    reachedEnd(sequence);
    if (notice) notice->tell(true);
}
