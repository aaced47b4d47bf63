#include "ThreadPool.h"

#include <algorithm>

ThreadPool& ThreadPool::shared() {
    static ThreadPool* pool = new ThreadPool;
    return *pool;
}

ThreadPool::ThreadPool() {
    // The supervisor starts the first workers, so the thread that makes the
    // pool (the main thread, early in a launch) starts one thread and goes
    // on, instead of waiting while a stack is mapped for each worker. Jobs
    // submitted meanwhile wait in the queue, and none starts before every
    // first worker is there: a thread started while a job loads a library
    // waits for the whole load.
    std::thread([this] {
        startFirstWorkers();
        supervisorLoop();
    }).detach();
}

void ThreadPool::startFirstWorkers() {
    int initial = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    for (int i = 0; i < initial; ++i) {
        {
            std::lock_guard lock(mutex_);
            ++workers_;
            ++idle_;
        }
        std::thread([this] { workerLoop(); }).detach();
    }
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    jobsAvailable_.notify_all();
}

void ThreadPool::startWorkerLocked() {
    ++workers_;
    ++idle_;
    std::thread([this] { workerLoop(); }).detach();
}

void ThreadPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    jobsAvailable_.notify_one();
    supervisorWake_.notify_one();
}

int ThreadPool::workerCount() const {
    std::lock_guard lock(mutex_);
    return workers_;
}

void ThreadPool::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobsAvailable_.wait(lock, [this] { return started_ && !jobs_.empty(); });
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        --idle_;
        lastStart_ = std::chrono::steady_clock::now();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        ++idle_;
    }
}

void ThreadPool::supervisorLoop() {
    using namespace std::chrono_literals;
    std::unique_lock lock(mutex_);
    for (;;) {
        supervisorWake_.wait(lock, [this] { return !jobs_.empty() && idle_ == 0; });
        // Jobs wait and nobody is free: give the busy workers 50 ms.
        supervisorWake_.wait_for(lock, 50ms);
        bool stuck = !jobs_.empty() && idle_ == 0 &&
                     std::chrono::steady_clock::now() - lastStart_ >= 50ms;
        if (stuck && workers_ < kMaximumWorkers) startWorkerLocked();
        jobsAvailable_.notify_one();
    }
}
