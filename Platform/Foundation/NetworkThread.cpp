#include "NetworkThread.h"

#include <algorithm>
#include <chrono>

#include "NSRunLoop.h"

using Steady = std::chrono::steady_clock;

NetworkThread::NetworkThread() {
    CurlTransfer::initialiseLibrary();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [id, running] : handedOver_) drop(running);
    for (auto& [id, running] : running_) {
        curl_multi_remove_handle(multi_, running.transfer->handle());
        drop(running);
    }
    curl_multi_cleanup(multi_);
}

void NetworkThread::add(uint64_t id, std::unique_ptr<CurlTransfer> transfer, Completion completion) {
    // Counted from now, so an idle check right after the hand-over waits.
    NSRunLoop::mainRunLoop().beginActivity();
    {
        std::lock_guard lock(mutex_);
        handedOver_.emplace_back(id, Running{std::move(transfer), std::move(completion), Steady::now(), true});
    }
    curl_multi_wakeup(multi_);
}

void NetworkThread::cancel(uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

void NetworkThread::drop(Running& running) {
    if (running.counted) NSRunLoop::mainRunLoop().endActivity();
    running.counted = false;
}

void NetworkThread::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        takeHandedOver();
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        finishDone();
        long wait = accountActivity();
        long curlWait = -1;
        curl_multi_timeout(multi_, &curlWait);
        if (curlWait >= 0) wait = std::min(wait, curlWait);
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max(0L, wait)), nullptr);
    }
}

void NetworkThread::takeHandedOver() {
    std::vector<std::pair<uint64_t, Running>> handedOver;
    std::vector<uint64_t> cancelled;
    {
        std::lock_guard lock(mutex_);
        handedOver.swap(handedOver_);
        cancelled.swap(cancelled_);
    }
    for (auto& [id, running] : handedOver) {
        curl_multi_add_handle(multi_, running.transfer->handle());
        running_.emplace(id, std::move(running));
    }
    for (uint64_t id : cancelled) {
        auto it = running_.find(id);
        if (it == running_.end()) continue;
        curl_multi_remove_handle(multi_, it->second.transfer->handle());
        drop(it->second);
        running_.erase(it);
    }
}

void NetworkThread::finishDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& entry) {
            return entry.second.transfer->handle() == message->easy_handle;
        });
        if (it == running_.end()) continue;
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi_, it->second.transfer->handle());
        Running running = std::move(it->second);
        running_.erase(it);
        // The completion hands the outcome to the main run loop before the
        // transfer stops counting, so an idle check cannot miss it.
        running.completion(running.transfer->finish(code));
        drop(running);
    }
}

long NetworkThread::accountActivity() {
    auto now = Steady::now();
    auto quiet = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kQuietPeriod));
    long wait = 1000;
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
        auto silentUntil = running.lastMoved + quiet;
        if (now >= silentUntil) {
            drop(running);
        } else {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(silentUntil - now).count() + 1;
            wait = std::min<long>(wait, static_cast<long>(left));
        }
    }
    return wait;
}
