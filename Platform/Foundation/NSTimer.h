#pragma once
// Timers on the main run loop. A scheduled timer keeps itself and its target
// alive until it is invalidated (or, when it does not repeat, until it fires).
#include <functional>
#include <memory>
#include <string>

#include "NSObject.h"
#include "NSRunLoop.h"

class NSTimer : public NSObject {
public:
    using Block = std::function<void(const std::shared_ptr<NSTimer>& timer)>;

    // Not yet scheduled: add it with addToRunLoop.
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, Block block, bool repeats);
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, const NSObjectPtr& target,
                                                          const std::string& selector, Value userInfo,
                                                          bool repeats);
    // Scheduled in the default mode of the main run loop.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, Block block, bool repeats);
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, const NSObjectPtr& target,
                                                                   const std::string& selector, Value userInfo,
                                                                   bool repeats);

    // Adds the timer to the main run loop in `mode` (modes accumulate).
    void addToRunLoop(RunLoopMode mode);

    // Runs the timer's action now; a non-repeating timer is then invalid.
    void fire();
    void invalidate();
    bool isValid() const { return valid_; }

    // Wall-clock date of the next firing; kDistantFuture pauses the timer.
    double fireDate() const;
    void setFireDate(double wallDate);

    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    const Value& userInfo() const { return userInfo_; }

private:
    void schedule(double monotonicFireAt);
    void timerFired();
    void runAction();

    double interval_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    unsigned modes_ = 0;
    double fireAt_ = 0;  // monotonic
    Block block_;
    NSObjectPtr target_;
    std::string selector_;
    Value userInfo_;
    RunLoopTimerHandle entry_;
};
