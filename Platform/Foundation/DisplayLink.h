#pragma once
// A 60 Hz callback on the main run loop, for work tied to screen refreshes.
#include <functional>
#include <memory>

#include "NSObject.h"
#include "NSRunLoop.h"

class NSTimer;

class DisplayLink : public NSObject {
public:
    using Callback = std::function<void(DisplayLink& link)>;
    static constexpr double kFrameDuration = 1.0 / 60.0;

    static std::shared_ptr<DisplayLink> create(Callback callback);

    void addToRunLoop(RunLoopMode mode);
    void setPaused(bool paused);
    // Calls back on every Nth refresh only (1, the default: every one);
    // values below 1 count as 1.
    int frameInterval() const { return frameInterval_; }
    void setFrameInterval(int interval);
    bool isPaused() const { return paused_; }
    void invalidate();

    // Monotonic time of the frame being delivered.
    double timestamp() const { return timestamp_; }
    double duration() const { return kFrameDuration; }

private:
    Callback callback_;
    std::shared_ptr<NSTimer> timer_;
    RunLoopMode mode_ = RunLoopMode::Common;
    bool added_ = false;
    bool paused_ = false;
    int frameInterval_ = 1;
    double timestamp_ = 0;
};
