#pragma once
// Turns SIGINT and SIGTERM into a regular end of the app: the main run loop
// stops, so the shell terminates the application (its delegate saves what
// it saves at termination) instead of the process dying mid-way.
//
// install() must come before any other thread starts: it blocks the two
// signals in the calling thread, every thread started later inherits that,
// and one thread of its own waits for them.
#include <atomic>
#include <thread>

class TerminationSignals {
public:
    static TerminationSignals& shared();

    void install();
    // Whether a signal asked the app to end.
    bool received() const { return received_; }

private:
    TerminationSignals() = default;
    std::atomic<bool> received_{false};
    bool installed_ = false;
};
