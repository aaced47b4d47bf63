#include "DispatchQueue.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "Clock.h"
#include "NSRunLoop.h"
#include "ThreadPool.h"

namespace {
std::atomic<bool> globalOnMainLoop{false};

// The queues whose blocks the current thread is running: each mark lives
// on the stack of the block it marks and points to the one outside it. A
// plain pointer per thread, not a container: a thread-local with a
// destructor is registered on the thread's first use, under the C
// library's loader lock, so it would wait for any library being loaded on
// another thread.
struct RunningMark;
thread_local const RunningMark* innermostMark = nullptr;

struct RunningMark {
    explicit RunningMark(const DispatchQueue* queue) : queue(queue), outer(innermostMark) { innermostMark = this; }
    ~RunningMark() { innermostMark = outer; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

    const DispatchQueue* const queue;
    const RunningMark* const outer;
};

bool isRunning(const DispatchQueue* queue) {
    for (const RunningMark* mark = innermostMark; mark; mark = mark->outer)
        if (mark->queue == queue) return true;
    return false;
}

[[noreturn]] void abortReentrantSync(const std::string& label) {
    std::fprintf(stderr, "dispatch: sync onto queue \"%s\" from a block already running on it (deadlock)\n",
                 label.c_str());
    std::abort();
}

void submitBackground(std::function<void()> job) {
    if (globalOnMainLoop) {
        NSRunLoop::mainRunLoop().enqueueBackgroundJob(std::move(job));
        return;
    }
    auto& loop = NSRunLoop::mainRunLoop();
    loop.beginActivity();  // idle checks wait for pool jobs
    ThreadPool::shared().submit([job = std::move(job), &loop] {
        job();
        loop.endActivity();
    });
}
}  // namespace

DispatchQueue::DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}

// The two shared queues are never destroyed, like the run loop and the pool
// behind them: pool workers and media threads hand their results to the main
// queue until the process ends, also while static objects are destroyed at
// exit.
std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<DispatchQueue>(Kind::Main, "main"));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    static auto* queue =
        new std::shared_ptr<DispatchQueue>(std::make_shared<DispatchQueue>(Kind::Global, "global"));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(const std::string& label) {
    return std::make_shared<DispatchQueue>(Kind::Serial, label);
}

void DispatchQueue::setGlobalJobsRunOnMainLoop(bool onMainLoop) {
    globalOnMainLoop = onMainLoop;
}

bool DispatchQueue::globalJobsRunOnMainLoop() {
    return globalOnMainLoop;
}

bool DispatchQueue::isCurrent() const {
    if (kind_ == Kind::Main) return isMainThread();
    return isRunning(this);
}

void DispatchQueue::runMarked(const Block& block) {
    RunningMark mark(this);
    block();
}

void DispatchQueue::async(Block block) {
    switch (kind_) {
    case Kind::Main:
        NSRunLoop::mainRunLoop().enqueue([this, block = std::move(block)] { runMarked(block); });
        return;
    case Kind::Global:
        submitBackground([this, block = std::move(block)] { runMarked(block); });
        return;
    case Kind::Serial: {
        bool startDrain = false;
        {
            std::lock_guard lock(stateMutex_);
            pending_.push_back(std::move(block));
            if (!draining_) startDrain = draining_ = true;
        }
        if (startDrain) {
            auto self = shared_from_this();
            submitBackground([self] { self->drainSerial(); });
        }
        return;
    }
    }
}

void DispatchQueue::drainSerial() {
    for (;;) {
        Block block;
        {
            std::lock_guard lock(stateMutex_);
            if (pending_.empty()) {
                draining_ = false;
                return;
            }
            block = std::move(pending_.front());
            pending_.pop_front();
        }
        std::lock_guard execution(executionMutex_);
        runMarked(block);
    }
}

void DispatchQueue::sync(const Block& block) {
    switch (kind_) {
    case Kind::Main: {
        if (isMainThread()) {
            // Only a global job running on the main loop (test mode) may
            // reach here legitimately; it would have run elsewhere on a device.
            if (!isRunning(DispatchQueue::global().get())) abortReentrantSync(label_);
            runMarked(block);
            return;
        }
        std::promise<void> done;
        NSRunLoop::mainRunLoop().enqueue([&] {
            runMarked(block);
            done.set_value();
        });
        done.get_future().wait();
        return;
    }
    case Kind::Global:
        runMarked(block);
        return;
    case Kind::Serial:
        if (isRunning(this)) abortReentrantSync(label_);
        std::lock_guard execution(executionMutex_);
        runMarked(block);
        return;
    }
}

void DispatchQueue::after(double seconds, Block block) {
    auto self = shared_from_this();
    NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + std::max(0.0, seconds), RunLoopMode::Common,
                                      [self, block = std::move(block)]() mutable {
                                          if (self->kind_ == Kind::Main) self->runMarked(block);
                                          else self->async(std::move(block));
                                      });
}

void dispatchToGlobalThenMain(std::function<void()> work, std::function<void()> completion) {
    DispatchQueue::global()->async([work = std::move(work), completion = std::move(completion)]() mutable {
        work();
        DispatchQueue::main()->async(std::move(completion));
    });
}
