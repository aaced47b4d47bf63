#include "KeptThreads.h"

#include <chrono>
#include <thread>
#include <utility>

void KeptThreads::Run::wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
}

void KeptThreads::Run::finish() {
    std::lock_guard lock(mutex_);
    done_ = true;
    finished_.notify_all();
}

KeptThreads& KeptThreads::shared() {
    static auto* threads = new KeptThreads();
    return *threads;
}

std::shared_ptr<KeptThreads::Run> KeptThreads::run(std::function<void()> loop) {
    auto run = std::make_shared<Run>();
    std::lock_guard lock(mutex_);
    work_.push_back({std::move(loop), run});
    // Every waiting thread takes one loop; a loop no idle thread is left for
    // gets a thread of its own.
    if (idle_ >= static_cast<int>(work_.size())) {
        workAvailable_.notify_one();
    } else {
        ++threads_;
        std::thread([this] { threadLoop(); }).detach();
    }
    return run;
}

int KeptThreads::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void KeptThreads::threadLoop() {
    std::unique_lock lock(mutex_);
    ++idle_;
    for (;;) {
        bool hasWork = workAvailable_.wait_for(lock, std::chrono::duration<double>(kKeptSeconds),
                                               [this] { return !work_.empty(); });
        --idle_;
        if (!hasWork) break;
        Work work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        work.loop();
        work.loop = nullptr;
        // Idle again before anyone learns that the loop ended, so a loop
        // started right after (the next item's) finds this thread.
        lock.lock();
        ++idle_;
        lock.unlock();
        work.run->finish();
        work.run.reset();
        lock.lock();
    }
    --threads_;
}
