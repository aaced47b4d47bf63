#pragma once
// The main run loop: main-queue blocks, timers by mode, and a waiter that
// other threads (the network thread, the window's event source) can wake.
//
// Modes work as on the phone: a timer in the default mode waits while the
// loop is in the tracking mode (a finger on a scroll view, through its
// deceleration); common-mode timers and main-queue blocks run in both.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

enum class RunLoopMode : unsigned {
    Default = 1,
    Tracking = 2,
    Common = 3,  // both of the above
};

// One scheduled callback. The run loop owns it while it is pending;
// cancelling drops the callback and whatever it holds.
struct RunLoopTimerEntry {
    double fireAt = 0;  // monotonic seconds
    std::uint64_t sequence = 0;
    unsigned modes = 0;
    std::function<void()> callback;
    // Identity of a delayed perform, for cancelling by target and selector.
    const void* owner = nullptr;
    std::string selector;
    const void* argument = nullptr;
    bool pending = false;
};
using RunLoopTimerHandle = std::shared_ptr<RunLoopTimerEntry>;

class NSRunLoop {
public:
    static NSRunLoop& mainRunLoop();

    // The thread that runs the loop: the first to ask for it, or whoever
    // binds it (the app's main, each test).
    void bindToCurrentThread();
    bool isRunningThread() const;

    RunLoopMode currentMode() const;
    // Tracking mode, from touch-down through deceleration; calls nest.
    void beginTracking();
    void endTracking();

    // Blocks to run on the loop's thread in every mode, in order; any thread.
    void enqueue(std::function<void()> block);
    // Jobs of the global queue when it runs on the main loop (test mode).
    void enqueueBackgroundJob(std::function<void()> job);

    RunLoopTimerHandle schedule(double fireAt, RunLoopMode modes, std::function<void()> callback);
    RunLoopTimerHandle schedulePerform(double fireAt, const void* owner, std::string selector,
                                       const void* argument, std::function<void()> callback);
    // Moves a pending entry to a new time (it keeps its place among equals
    // by getting a fresh sequence number).
    void reschedule(const RunLoopTimerHandle& entry, double fireAt);
    void cancel(const RunLoopTimerHandle& entry);
    // Cancels delayed performs of `owner`; with a selector, only that
    // selector and argument.
    void cancelPerforms(const void* owner, const std::string* selector = nullptr,
                        const void* argument = nullptr);
    // The earliest pending entry that may fire in `mode`.
    std::optional<double> nextFireTime(RunLoopMode mode) const;
    std::size_t pendingTimerCount() const;

    // Work in flight on other threads (pool jobs, transfers). The idle
    // checks wait for it; ending the last of it wakes the loop.
    void beginActivity();
    void endActivity();
    // Queues a block that takes over `activities` pieces of in-flight work
    // and ends them, in one step (the network thread handing transfers'
    // ends to the main queue).
    void enqueueEndingActivities(std::function<void()> block, int activities);
    int activityCount() const;

    // Wakes a waiting loop; any thread.
    void wake();

    // Called on the loop's thread each time it has run what was ready and
    // is about to wait (runUntilIdle: when it finds nothing left). The
    // screen commits what changed during the turn here. Work an observer
    // adds runs before the loop waits.
    using ObserverId = std::uint64_t;
    ObserverId addBeforeWaitingObserver(std::function<void()> observer);
    void removeBeforeWaitingObserver(ObserverId id);

    // Runs until stop() (the application loop).
    void run();
    void stop();
    // Runs on the system clock for this many seconds (scripted app runs).
    void runFor(double seconds);
    // Drains blocks and background jobs and fires what is due now, waiting
    // for in-flight work, until nothing is left. False when in-flight work
    // did not finish within `realTimeout` seconds of real time.
    bool runUntilIdle(double realTimeout = 60);
    // Virtual clock: moves time forward, firing what falls due in order of
    // deadline then of scheduling, idling between steps.
    void advance(double seconds);

    // Drops every pending block, job and timer (between tests).
    void reset();

private:
    NSRunLoop();
    bool runOneBlock();
    bool runDueTimer();
    std::shared_ptr<RunLoopTimerEntry> takeDueTimer(double now);
    void insertLocked(const RunLoopTimerHandle& entry);
    void eraseLocked(const RunLoopTimerHandle& entry);
    void waitForWork(std::unique_lock<std::mutex>& lock, double realSeconds);
    void notifyBeforeWaiting();

    mutable std::mutex mutex_;
    std::condition_variable wakeup_;
    bool woken_ = false;
    bool stopped_ = false;
    std::thread::id thread_;
    int trackingDepth_ = 0;
    int activity_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::deque<std::function<void()>> blocks_;
    std::deque<std::function<void()>> backgroundJobs_;
    std::map<std::pair<double, std::uint64_t>, RunLoopTimerHandle> timers_;
    ObserverId nextObserverId_ = 1;
    std::map<ObserverId, std::shared_ptr<std::function<void()>>> observers_;
};

// Whether the caller runs on the main run loop's thread.
bool isMainThread();
