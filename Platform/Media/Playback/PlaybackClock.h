#pragma once
// A player's position on its item's timeline: a media time that runs at a
// rate on the run loop's monotonic clock while playing and holds still
// otherwise. It can be set anew (a seek) and pulled to another clock (the
// sound device's). Main thread.
#include <optional>

class PlaybackClock {
public:
    double seconds() const;
    bool isRunning() const { return running_; }
    double rate() const { return rate_; }

    // Moves to `seconds`, running on or holding as before.
    void set(double seconds);
    void run(double rate);
    void hold();
    // The monotonic time at which a running clock reads `seconds`.
    std::optional<double> monotonicTimeAt(double seconds) const;

private:
    double anchorSeconds_ = 0;
    double anchorTime_ = 0;  // monotonic
    double rate_ = 1;
    bool running_ = false;
};
