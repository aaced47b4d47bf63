#pragma once
// The running animations of one layer, in the order they were added, with
// their begin and end times on the monotonic clock. Each animation that
// ends has a run-loop timer at its end time; firing it removes the
// animation (unless it stays on completion) and tells its delegate and
// completion, exactly once. An animation replaced or removed first hears
// it did not finish, on the main queue.
//
// The stop notice (delegate and completion) is held by the end timer, not
// by the layer: a completion that captures the layer's view then makes no
// cycle that outlives the run loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAAnimation.h"
#include "NSRunLoop.h"

class CALayer;

class LayerAnimations {
public:
    explicit LayerAnimations(std::weak_ptr<CALayer> layer);
    // Animations still running stop unfinished.
    ~LayerAnimations();
    LayerAnimations(const LayerAnimations&) = delete;
    LayerAnimations& operator=(const LayerAnimations&) = delete;

    void add(const CAAnimationPtr& animation, const std::string& key);
    CAAnimationPtr find(const std::string& key) const;
    void remove(const std::string& key);
    void removeAll();
    std::vector<std::string> keys() const;
    bool empty() const { return running_.empty(); }

    // Shows every animation at `now` on a presentation copy.
    void applyTo(CALayer& presentation, double now) const;

    // For AnimationCenter: when the animations that end will end, and
    // ending one of them now.
    struct Ending {
        double time;
        std::uint64_t sequence;
    };
    std::vector<Ending> endings() const;
    void finish(std::uint64_t sequence);

private:
    struct StopNotice;
    struct Running {
        std::string key;
        CAAnimationPtr animation;
        std::uint64_t sequence = 0;
        double begin = 0;
        double end = 0;
        bool stopped = false;  // ended, but stays on the layer
        std::weak_ptr<RunLoopTimerEntry> endTimer;
        std::weak_ptr<RunLoopTimerEntry> startTimer;
        std::weak_ptr<StopNotice> notice;
        std::shared_ptr<StopNotice> heldNotice;  // endless animations have no end timer to hold it
    };

    std::weak_ptr<CALayer> layer_;
    std::vector<Running> running_;

    void reachedEnd(std::uint64_t sequence);
    void interrupt(std::vector<Running> removed);
};
