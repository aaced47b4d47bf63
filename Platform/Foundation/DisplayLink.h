#pragma once
// A 60 Hz callback on the main run loop, for work tied to screen refreshes.
// Refreshes come at whole multiples of the frame duration on the monotonic
// clock, the moments a window presents its frames at: what a callback
// changes is drawn in the same turn of the loop.
#include <cstdint>
#include <functional>
#include <memory>

#include "NSObject.h"
#include "NSRunLoop.h"

class DisplayLink : public NSObject {
public:
    using Callback = std::function<void(DisplayLink& link)>;
    static constexpr double kFrameDuration = 1.0 / 60.0;

    // The refresh a moment falls in (a wake-up at a refresh, by a timer set
    // for it, counts in that refresh despite rounding), and when one starts.
    static std::int64_t refreshAt(double seconds);
    static double refreshTime(std::int64_t refresh);

    static std::shared_ptr<DisplayLink> create(Callback callback);
    ~DisplayLink() override;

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
    RunLoopTimerHandle next_;
    RunLoopMode mode_ = RunLoopMode::Common;
    bool added_ = false;
    bool paused_ = false;
    int frameInterval_ = 1;
    std::int64_t nextRefresh_ = 0;
    double timestamp_ = 0;

    void restart();
    void scheduleRefresh(std::int64_t refresh);
    void fired();
};
