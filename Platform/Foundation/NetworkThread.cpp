#include "NetworkThread.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "NSRunLoop.h"

namespace {

using Steady = std::chrono::steady_clock;

Steady::duration realSeconds(double seconds) {
    return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

// Whole milliseconds from now until `then`, rounded up so a wait ends after
// it, never just before.
long millisecondsUntil(Steady::time_point now, Steady::time_point then) {
    return static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(then - now).count());
}

}  // namespace

// Deliveries on their way to the main queue, one list for every network
// thread. It is never freed, so the main-queue block that delivers them
// carries only its address (which a block holds without allocating) and stays
// valid whatever became of the thread that posted them; a thread takes back
// what it posted when it ends. The lists trade places instead of being made
// anew, so a steady flow of replies allocates nothing here.
struct NetworkThread::Mailbox {
    static Mailbox& shared() {
        static Mailbox* mailbox = new Mailbox;
        return *mailbox;
    }

    // Empties `deliveries` into the mailbox (by trading lists when the
    // mailbox is empty, as it mostly is).
    void post(const NetworkThread* from, Deliveries& deliveries) {
        for (Delivery& delivery : deliveries) delivery.from = from;
        std::lock_guard lock(mutex);
        if (pending.empty()) {
            pending.swap(deliveries);
            return;
        }
        for (Delivery& delivery : deliveries) pending.push_back(std::move(delivery));
        deliveries.clear();
    }

    // On the main run loop: hands every posted delivery to its listener, in
    // the order posted. A listener may run the loop again, and so this again.
    void deliver() {
        Deliveries taken = std::move(spare);
        {
            std::lock_guard lock(mutex);
            if (pending.empty()) {
                spare = std::move(taken);
                return;
            }
            taken.swap(pending);
        }
        for (Delivery& delivery : taken) {
            auto listener = delivery.listener.lock();
            if (!listener) continue;
            if (delivery.outcome)
                listener->transferEnded(std::move(delivery.report), std::move(*delivery.outcome));
            else
                listener->transferReported(std::move(delivery.report));
        }
        taken.clear();
        if (spare.capacity() < taken.capacity()) spare = std::move(taken);
    }

    // What `from` posted and nobody delivered: dropped as the thread ends.
    void withdraw(const NetworkThread* from) {
        Deliveries dropped;  // released outside the lock
        std::lock_guard lock(mutex);
        auto kept = std::stable_partition(pending.begin(), pending.end(),
                                          [from](const Delivery& delivery) { return delivery.from != from; });
        std::move(kept, pending.end(), std::back_inserter(dropped));
        pending.erase(kept, pending.end());
    }

    std::mutex mutex;
    Deliveries pending;  // under the mutex
    Deliveries spare;  // main run loop only: an emptied list kept for its room
};

NetworkThread::NetworkThread() {
    CurlTransfer::initialiseLibrary();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

NetworkThread::~NetworkThread() {
    stopping_ = true;
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [id, running] : handedOver_) drop(running);
    handedOver_.clear();
    for (auto& [id, running] : running_) {
        curl_multi_remove_handle(multi_, running.transfer->handle());
        drop(running);
    }
    running_.clear();
    Mailbox::shared().withdraw(this);
    curl_multi_cleanup(multi_);
}

void NetworkThread::add(uint64_t id, std::unique_ptr<CurlTransfer> transfer, std::weak_ptr<TransferListener> listener) {
    // Counted from now, so an idle check right after the hand-over waits.
    NSRunLoop::mainRunLoop().beginActivity();
    auto now = Steady::now();
    bool stream = transfer->forwardsBody();
    Running running{std::move(transfer), std::move(listener), now, now + realSeconds(kReportInterval), true, stream};
    {
        std::lock_guard lock(mutex_);
        handedOver_.emplace_back(id, std::move(running));
        handedOverAny_ = true;
    }
    curl_multi_wakeup(multi_);
}

void NetworkThread::cancel(uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(id);
        handedOverAny_ = true;
    }
    curl_multi_wakeup(multi_);
}

void NetworkThread::drop(Running& running) {
    if (running.counted) NSRunLoop::mainRunLoop().endActivity();
    running.counted = false;
}

void NetworkThread::run() {
    for (;;) {
        if (stopping_.load(std::memory_order_acquire)) return;
        takeHandedOver();
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        auto now = Steady::now();
        Deliveries& deliveries = deliveries_;
        std::vector<Running>& ended = ended_;
        finishDone(deliveries, ended);
        long wait = takeReports(now, deliveries);
        if (!deliveries.empty()) {
            // The ended transfers stop counting as their ends reach the main
            // queue, in one step, so an idle check cannot miss them.
            int endedCounted = 0;
            for (Running& running : ended) endedCounted += std::exchange(running.counted, false) ? 1 : 0;
            Mailbox& mailbox = Mailbox::shared();
            mailbox.post(this, deliveries);
            NSRunLoop::mainRunLoop().enqueueEndingActivities([&mailbox] { mailbox.deliver(); }, endedCounted);
        }
        ended.clear();
        wait = std::min(wait, accountActivity(now));
        long curlWait = -1;
        curl_multi_timeout(multi_, &curlWait);
        if (curlWait >= 0) wait = std::min(wait, curlWait);
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max(0L, wait)), nullptr);
    }
}

void NetworkThread::takeHandedOver() {
    // Swapped with the emptied lists of the last time, so both sides keep
    // their room and a hand-over allocates nothing.
    auto& handedOver = takenHandedOver_;
    auto& cancelled = takenCancelled_;
    handedOver.clear();
    cancelled.clear();
    // Set under the lock with what it announces, and read here first, so a
    // round with nothing handed over takes no lock; what comes just after
    // the reading wakes the thread for the next round.
    if (!handedOverAny_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(mutex_);
        handedOverAny_ = false;
        handedOver.swap(handedOver_);
        cancelled.swap(cancelled_);
    }
    for (auto& [id, running] : handedOver) {
        curl_multi_add_handle(multi_, running.transfer->handle());
        running_.emplace(id, std::move(running));
    }
    handedOver.clear();
    for (uint64_t id : cancelled) {
        auto it = running_.find(id);
        if (it == running_.end()) continue;
        curl_multi_remove_handle(multi_, it->second.transfer->handle());
        drop(it->second);
        running_.erase(it);
    }
}

void NetworkThread::finishDone(Deliveries& deliveries, std::vector<Running>& ended) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& entry) {
            return entry.second.transfer->handle() == message->easy_handle;
        });
        if (it == running_.end()) continue;
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi_, it->second.transfer->handle());
        Running& running = ended.emplace_back(std::move(it->second));
        running_.erase(it);
        Delivery& delivery = deliveries.emplace_back();
        delivery.listener = std::move(running.listener);  // the ended transfer hears nothing more
        delivery.outcome = running.transfer->finish(code);
        delivery.report = running.transfer->takeReport();
    }
}

long NetworkThread::takeReports(Steady::time_point now, Deliveries& deliveries) {
    auto nextDue = Steady::time_point::max();
    bool took = false;
    for (auto& [id, running] : running_) {
        if (!running.transfer->hasReport()) continue;
        auto dueAt = std::max(nextReports_, running.reportsFrom);
        if (now < dueAt && !running.awaitingFirstBytes) {
            nextDue = std::min(nextDue, dueAt);
            continue;
        }
        took = true;
        TransferReport report = running.transfer->takeReport();
        if (!report.data.empty()) running.awaitingFirstBytes = false;
        deliveries.push_back({nullptr, running.listener, std::move(report), std::nullopt});
    }
    if (took) {
        nextReports_ = now + realSeconds(kReportInterval);
        if (nextDue != Steady::time_point::max()) nextDue = std::max(nextDue, nextReports_);
    }
    return nextDue == Steady::time_point::max() ? kLongestWaitMs : millisecondsUntil(now, nextDue);
}

long NetworkThread::accountActivity(Steady::time_point now) {
    long wait = kLongestWaitMs;
    for (auto& [id, running] : running_) {
        // Only waiting for the server's reply can go quiet; connecting, the
        // TLS handshake and sending the request are ours to finish.
        if (running.transfer->takeMoved() || !running.transfer->awaitingReply()) {
            running.lastMoved = now;
            if (!running.counted) {
                NSRunLoop::mainRunLoop().beginActivity();
                running.counted = true;
            }
        }
        if (!running.counted) continue;
        auto silentUntil = running.lastMoved + realSeconds(kQuietPeriod);
        if (now >= silentUntil) {
            drop(running);
        } else {
            wait = std::min(wait, millisecondsUntil(now, silentUntil));
        }
    }
    return wait;
}
