#pragma once
// Dispatch queues: the main queue (blocks on the main run loop, every mode),
// the global queue (the thread pool, or in test mode the main loop in
// order), and serial queues of our own.
//
// A serial queue's `sync` runs the block on the caller's thread under the
// queue's lock; a `sync` onto a queue from a block already running on it is
// a programming error and aborts with a message rather than deadlocking.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    using Block = std::function<void()>;

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global();
    static std::shared_ptr<DispatchQueue> createSerial(const std::string& label);

    void async(Block block);
    void sync(const Block& block);
    // Runs after `seconds` of monotonic time, in every run-loop mode.
    void after(double seconds, Block block);

    const std::string& label() const { return label_; }
    // Whether the calling thread is inside a block of this queue.
    bool isCurrent() const;

    // Test mode: global-queue jobs (and serial queues' work) run in order on
    // the main run loop instead of the pool.
    static void setGlobalJobsRunOnMainLoop(bool onMainLoop);
    static bool globalJobsRunOnMainLoop();

    enum class Kind { Main, Global, Serial };
    DispatchQueue(Kind kind, std::string label);

private:
    void drainSerial();
    void runMarked(const Block& block);

    Kind kind_;
    std::string label_;
    std::mutex executionMutex_;  // held while a block of this serial queue runs
    std::mutex stateMutex_;
    std::deque<Block> pending_;
    bool draining_ = false;
};

// Runs a block on the global queue, then its completion on the main queue.
void dispatchToGlobalThenMain(std::function<void()> work, std::function<void()> completion);
