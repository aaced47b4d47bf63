/*
 * Runs queued blocks, background jobs and timers on one thread, and lets other threads hand it
 * work and wake it. The queues, timers, counters and flags sit behind one non-recursive mutex;
 * callbacks are moved or copied out under it and run after it is released, so they may call back
 * into the loop. Both runFor and runUntilIdle take one block or job, or else one due timer, per
 * pass, and tell the observers once nothing is ready. The wake flag woken_ is set under the lock
 * before notifying, so a wake that comes just before waitForWork is not lost.
 */
#include "NSRunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "Clock.h"

NSRunLoop& NSRunLoop::mainRunLoop() {
    static NSRunLoop* loop = new NSRunLoop;  // lives as long as the process
    return *loop;
}

NSRunLoop::NSRunLoop() : thread_(std::this_thread::get_id()) {}

// The first call to mainRunLoop() builds the loop and records the calling thread, so if this is
// that first call it answers true on whatever thread it runs.
bool isMainThread() {
    return NSRunLoop::mainRunLoop().isRunningThread();
}

void NSRunLoop::bindToCurrentThread() {
    std::lock_guard lock(mutex_);
    thread_ = std::this_thread::get_id();
}

bool NSRunLoop::isRunningThread() const {
    std::lock_guard lock(mutex_);
    return thread_ == std::this_thread::get_id();
}

RunLoopMode NSRunLoop::currentMode() const {
    std::lock_guard lock(mutex_);
    return trackingDepth_ > 0 ? RunLoopMode::Tracking : RunLoopMode::Default;
}

void NSRunLoop::beginTracking() {
    std::lock_guard lock(mutex_);
    // Two begins need two ends: the depth goes 0, 1, 2, 1, 0, and the mode is Tracking until it is
    // back at 0.
    ++trackingDepth_;
}

void NSRunLoop::endTracking() {
    {
        std::lock_guard lock(mutex_);
        if (trackingDepth_ > 0) --trackingDepth_;
    }
    wake();  // default-mode timers may be due now
}

void NSRunLoop::enqueue(std::function<void()> block) {
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(std::move(block));
        woken_ = true;
    }
    wakeup_.notify_all();
}

void NSRunLoop::enqueueBackgroundJob(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        backgroundJobs_.push_back(std::move(job));
    }
    wake();
}

// The key is time, then sequence, so two timers set for 5.0 with sequences 3 and 4 stay distinct
// and fire in that order. The caller holds mutex_ and passes an entry that is not in the map.
void NSRunLoop::insertLocked(const RunLoopTimerHandle& entry) {
    entry->sequence = nextSequence_++;
    entry->pending = true;
    timers_[{entry->fireAt, entry->sequence}] = entry;
}

void NSRunLoop::eraseLocked(const RunLoopTimerHandle& entry) {
    if (!entry->pending) return;
    // The key is rebuilt from the entry's own fields, so both must still hold the values it was
    // inserted with.
    timers_.erase({entry->fireAt, entry->sequence});
    entry->pending = false;
}

// A timer set on the loop's own thread needs no wake: the loop looks at its
// timers again before it next waits. (A needless wake costs a whole turn.)
RunLoopTimerHandle NSRunLoop::schedule(double fireAt, RunLoopMode modes, std::function<void()> callback) {
    auto entry = std::make_shared<RunLoopTimerEntry>();
    entry->fireAt = fireAt;
    entry->modes = static_cast<unsigned>(modes);
    entry->callback = std::move(callback);
    bool wakeLoop;
    {
        std::lock_guard lock(mutex_);
        insertLocked(entry);
        wakeLoop = thread_ != std::this_thread::get_id();
    }
    if (wakeLoop) wake();
    return entry;
}

RunLoopTimerHandle NSRunLoop::schedulePerform(double fireAt, const void* owner, std::string selector,
                                              const void* argument, std::function<void()> callback) {
    auto entry = std::make_shared<RunLoopTimerEntry>();
    entry->fireAt = fireAt;
    entry->modes = static_cast<unsigned>(RunLoopMode::Default);
    entry->callback = std::move(callback);
    entry->owner = owner;
    entry->selector = std::move(selector);
    entry->argument = argument;
    bool wakeLoop;
    {
        std::lock_guard lock(mutex_);
        insertLocked(entry);
        wakeLoop = thread_ != std::this_thread::get_id();
    }
    if (wakeLoop) wake();
    return entry;
}

void NSRunLoop::reschedule(const RunLoopTimerHandle& entry, double fireAt) {
    if (!entry) return;
    bool wakeLoop;
    {
        std::lock_guard lock(mutex_);
        eraseLocked(entry);
        // fireAt may change only between the erase and the insert: changed earlier, the erase
        // would look up a key that is not in the map and leave the old one behind.
        entry->fireAt = fireAt;
        insertLocked(entry);
        wakeLoop = thread_ != std::this_thread::get_id();
    }
    if (wakeLoop) wake();
}

void NSRunLoop::cancel(const RunLoopTimerHandle& entry) {
    if (!entry) return;
    // Declared outside the lock's scope so that it is destroyed after unlocking; a captured object
    // whose destructor calls the loop would otherwise lock mutex_ twice on one thread.
    std::function<void()> released;
    {
        std::lock_guard lock(mutex_);
        eraseLocked(entry);
        released = std::move(entry->callback);
        entry->callback = nullptr;
    }
    // `released` (and whatever it keeps alive) goes away outside the lock.
}

void NSRunLoop::cancelPerforms(const void* owner, const std::string* selector, const void* argument) {
    std::vector<std::function<void()>> released;
    {
        std::lock_guard lock(mutex_);
        for (auto it = timers_.begin(); it != timers_.end();) {
            auto& entry = it->second;
            // The selector test keeps out plain timers, whose owner is null and selector empty.
            // Without a selector every perform of the owner goes, and `argument` is not looked at.
            bool matches = entry->owner == owner && !entry->selector.empty() &&
                           (!selector || (entry->selector == *selector && entry->argument == argument));
            if (matches) {
                entry->pending = false;
                released.push_back(std::move(entry->callback));
                entry->callback = nullptr;
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::optional<double> NSRunLoop::nextFireTime(RunLoopMode mode) const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, entry] : timers_) {
        if (entry->modes & static_cast<unsigned>(mode)) return key.first;
    }
    return std::nullopt;
}

std::size_t NSRunLoop::pendingTimerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

void NSRunLoop::beginActivity() {
    std::lock_guard lock(mutex_);
    ++activity_;
}

void NSRunLoop::endActivity() {
    {
        std::lock_guard lock(mutex_);
        if (activity_ > 0) --activity_;
        // Only the idle checks wait for in-flight work, and only for all of
        // it to end.
        if (activity_ > 0) return;
        woken_ = true;
    }
    wakeup_.notify_all();
}

void NSRunLoop::enqueueEndingActivities(std::function<void()> block, int activities) {
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(std::move(block));
        // Queued and counted down under one lock, so runUntilIdle cannot see the count at 0 while
        // the block is not yet in the queue.
        activity_ = std::max(0, activity_ - activities);
        woken_ = true;
    }
    wakeup_.notify_all();
}

int NSRunLoop::activityCount() const {
    std::lock_guard lock(mutex_);
    return activity_;
}

void NSRunLoop::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeup_.notify_all();
}

NSRunLoop::ObserverId NSRunLoop::addBeforeWaitingObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    ObserverId id = nextObserverId_++;
    observers_[id] = std::make_shared<std::function<void()>>(std::move(observer));
    return id;
}

void NSRunLoop::removeBeforeWaitingObserver(ObserverId id) {
    std::shared_ptr<std::function<void()>> released;
    {
        std::lock_guard lock(mutex_);
        auto found = observers_.find(id);
        if (found == observers_.end()) return;
        released = std::move(found->second);
        observers_.erase(found);
    }
}

void NSRunLoop::notifyBeforeWaiting() {
    std::vector<std::shared_ptr<std::function<void()>>> observers;
    {
        std::lock_guard lock(mutex_);
        if (observers_.empty()) return;
        // The copied pointers let an observer add or remove observers during the round. One
        // removed by then is still called in it; one added waits for the next.
        for (const auto& [id, observer] : observers_) observers.push_back(observer);
    }
    for (const auto& observer : observers) (*observer)();
}

bool NSRunLoop::runOneBlock() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (!blocks_.empty()) {
            work = std::move(blocks_.front());
            blocks_.pop_front();
        } else if (!backgroundJobs_.empty()) {
            // Main-queue blocks go first, as they would on a busy device.
            work = std::move(backgroundJobs_.front());
            backgroundJobs_.pop_front();
        }
    }
    if (!work) return false;
    work();
    return true;
}

std::shared_ptr<RunLoopTimerEntry> NSRunLoop::takeDueTimer(double now) {
    std::lock_guard lock(mutex_);
    // Worked out here because currentMode() would lock mutex_ a second time.
    unsigned mode = static_cast<unsigned>(trackingDepth_ > 0 ? RunLoopMode::Tracking : RunLoopMode::Default);
    // Due entries of the other mode are stepped over and stay in the map. At now = 10 while
    // tracking, a Default timer at 8 is passed and a Common one at 9 is taken.
    for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= now; ++it) {
        if (it->second->modes & mode) {
            auto entry = it->second;
            timers_.erase(it);
            entry->pending = false;
            return entry;
        }
    }
    return nullptr;
}

bool NSRunLoop::runDueTimer() {
    auto entry = takeDueTimer(Clock::monotonicTime());
    if (!entry) return false;
    std::function<void()> callback;
    {
        std::lock_guard lock(mutex_);
        // The lock was free since the entry was taken, so a cancel may have emptied the callback;
        // the pass still counts as work. Holding the function in a local also lets a callback
        // cancel its own entry without destroying the code being run.
        callback = std::move(entry->callback);
        entry->callback = nullptr;
    }
    if (callback) callback();
    return true;
}

void NSRunLoop::waitForWork(std::unique_lock<std::mutex>& lock, double realSeconds) {
    // Called with the lock held; the condition variable releases it while asleep. An earlier wake
    // still stands in woken_ and skips the wait. The flag is used up either way.
    if (!woken_) {
        if (std::isfinite(realSeconds)) {
            auto span = std::chrono::duration<double>(std::max(0.0, realSeconds));
            wakeup_.wait_for(lock, std::chrono::duration_cast<std::chrono::nanoseconds>(span),
                             [this] { return woken_; });
        } else {
            wakeup_.wait(lock, [this] { return woken_; });
        }
    }
    woken_ = false;
}

bool NSRunLoop::runUntilIdle(double realTimeout) {
    using Steady = std::chrono::steady_clock;
    auto giveUp = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                      std::chrono::duration<double>(realTimeout));
    bool observersTold = false;
    for (;;) {
        if (runOneBlock() || runDueTimer()) {
            observersTold = false;
            continue;
        }
        std::unique_lock lock(mutex_);
        // Another thread may have queued something since the unlocked check above. `continue` also
        // destroys the lock, which the next pass needs free.
        if (!blocks_.empty() || !backgroundJobs_.empty()) continue;
        bool systemTimerSoon = false;
        double waitSeconds = std::chrono::duration<double>(giveUp - Steady::now()).count();
        if (activity_ == 0) {
            // On the system clock a timer due within a moment still counts as work.
            if (!Clock::isVirtual() && !timers_.empty()) {
                double untilNext = timers_.begin()->first.first - Clock::monotonicTime();
                systemTimerSoon = untilNext <= 0;
            }
            if (!systemTimerSoon) {
                // True needs an empty pass after the observers were told, which shows they left
                // nothing to do. A block or timer run in between clears the flag, and they are
                // told again.
                if (observersTold) return true;
                observersTold = true;
                lock.unlock();
                notifyBeforeWaiting();
                continue;
            }
        }
        if (waitSeconds <= 0) return false;
        waitForWork(lock, waitSeconds);
    }
}

void NSRunLoop::advance(double seconds) {
    if (!Clock::isVirtual()) {
        runFor(seconds);
        return;
    }
    double target = Clock::monotonicTime() + std::max(0.0, seconds);
    runUntilIdle();
    for (;;) {
        // From 10, advance(5) with timers at 12 and 14 stops at 12, 14 and then 15, draining at
        // each. Mode and next timer are asked for afresh because a callback may change both: a
        // timer it sets for 13 fires in its turn.
        auto next = nextFireTime(currentMode());
        if (!next || *next > target) break;
        Clock::advanceVirtual(*next - Clock::monotonicTime());
        runUntilIdle();
    }
    Clock::advanceVirtual(target - Clock::monotonicTime());
    runUntilIdle();
}

void NSRunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // A stop() made before this point is forgotten, while runFor called directly still honours
        // one.
        stopped_ = false;
    }
    runFor(INFINITY);
}

void NSRunLoop::runFor(double seconds) {
    double end = Clock::monotonicTime() + seconds;
    bool observersTold = false;
    for (;;) {
        if (runOneBlock() || runDueTimer()) {
            observersTold = false;
            continue;
        }
        std::unique_lock lock(mutex_);
        // Looked at only when no block or timer was ready, so work queued before stop() runs
        // first. Clearing the flag lets the loop be run again.
        if (stopped_) {
            stopped_ = false;
            return;
        }
        if (!blocks_.empty() || !backgroundJobs_.empty()) continue;
        double now = Clock::monotonicTime();
        if (now >= end) return;
        double wait = end - now;
        unsigned mode = static_cast<unsigned>(trackingDepth_ > 0 ? RunLoopMode::Tracking : RunLoopMode::Default);
        // The map is sorted by time, so the first entry that fits the mode is the earliest. With
        // now = 10, end = 15 and a timer at 12.5, the wait is 2.5.
        for (const auto& [key, entry] : timers_) {
            if (entry->modes & mode) {
                wait = std::min(wait, key.first - now);
                break;
            }
        }
        if (wait <= 0) continue;
        if (!observersTold) {
            observersTold = true;
            lock.unlock();
            notifyBeforeWaiting();
            continue;
        }
        observersTold = false;
        if (Clock::isVirtual()) {
            // Nothing moves a virtual clock here: step it to the next event.
            lock.unlock();
            Clock::advanceVirtual(wait);
            continue;
        }
        waitForWork(lock, wait);
    }
}

void NSRunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake();
}

void NSRunLoop::reset() {
    std::deque<std::function<void()>> blocks, jobs;
    std::map<std::pair<double, std::uint64_t>, RunLoopTimerHandle> timers;
    std::map<ObserverId, std::shared_ptr<std::function<void()>>> observers;
    {
        std::lock_guard lock(mutex_);
        // Swapped into locals so that nothing is destroyed under the lock. The activity count and
        // the bound thread keep their values.
        blocks.swap(blocks_);
        jobs.swap(backgroundJobs_);
        timers.swap(timers_);
        observers.swap(observers_);
        // With the mark cleared, a cancel made during the teardown does not look for the entry in
        // the map.
        for (auto& [key, entry] : timers) entry->pending = false;
        trackingDepth_ = 0;
        stopped_ = false;
        woken_ = false;
    }
    // Blocks are dropped only once every entry has let go of its own: what
    // a block keeps alive may cancel timers (its own too) as it goes away.
    std::vector<std::function<void()>> released;
    for (auto& [key, entry] : timers) {
        released.push_back(std::move(entry->callback));
        entry->callback = nullptr;
    }
    released.clear();
}
