#pragma once
// Threads for the playback pipelines' long-running loops (demuxing,
// decoding). A thread whose loop has returned is kept a while for the next
// loop instead of ending: a new thread costs its creation, and an ended
// thread's stack and heap pages go back to the kernel, so every new video
// would fault them in again (the larger part of an item's start when
// videos follow each other). Thread-safe; lives as long as the process.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class KeptThreads {
public:
    // How long an idle thread waits for another loop before it ends.
    static constexpr double kKeptSeconds = 30;

    // One loop on a kept thread.
    class Run {
    public:
        // Blocks until the loop has returned (and released what it captured).
        void wait();

    private:
        friend class KeptThreads;
        void finish();

        std::mutex mutex_;
        std::condition_variable finished_;
        bool done_ = false;
    };

    static KeptThreads& shared();

    // Runs `loop` on an idle kept thread, else on a new one.
    std::shared_ptr<Run> run(std::function<void()> loop);
    // Threads now kept or running (for tests).
    int threadCount() const;

private:
    struct Work {
        std::function<void()> loop;
        std::shared_ptr<Run> run;
    };
    KeptThreads() = default;
    ~KeptThreads() = delete;
    void threadLoop();

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<Work> work_;
    int threads_ = 0;
    int idle_ = 0;
};
