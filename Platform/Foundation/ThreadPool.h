#pragma once
// The worker threads behind the global queue. It starts with one worker per
// core (at least two) and adds one whenever every worker has been busy for
// 50 ms while jobs wait, up to 64, so jobs that block on the network or the
// database cannot starve the rest.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool {
public:
    static ThreadPool& shared();

    void submit(std::function<void()> job);
    int workerCount() const;

    static constexpr int kMaximumWorkers = 64;

private:
    ThreadPool();
    ~ThreadPool() = delete;  // lives as long as the process
    void startFirstWorkers();
    void startWorkerLocked();
    void workerLoop();
    void supervisorLoop();

    mutable std::mutex mutex_;
    std::condition_variable jobsAvailable_;
    std::condition_variable supervisorWake_;
    std::deque<std::function<void()>> jobs_;
    bool started_ = false;  // every first worker is running
    int workers_ = 0;
    int idle_ = 0;
    std::chrono::steady_clock::time_point lastStart_;
};
