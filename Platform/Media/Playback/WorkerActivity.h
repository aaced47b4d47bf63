#pragma once
// A worker thread's share of the main run loop's in-flight work, so the
// idle checks (runUntilIdle, advance) wait while a decoder works and return
// while it sleeps. The worker marks itself idle just before it waits; whoever
// gives it something to do marks it busy before waking it, so there is no
// moment between the two where the loop could see nothing in flight.
// Thread-safe; each call changes the count at most once.
#include <mutex>

class WorkerActivity {
public:
    // Starts busy: a worker is in flight from the moment it is made.
    WorkerActivity();
    ~WorkerActivity();
    WorkerActivity(const WorkerActivity&) = delete;
    WorkerActivity& operator=(const WorkerActivity&) = delete;

    void busy();
    void idle();

private:
    std::mutex mutex_;
    bool counted_ = false;
};
