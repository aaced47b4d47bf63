#pragma once
// The one thread that drives every asynchronous transfer, on a libcurl
// multi handle. Transfers are handed over from any thread; their events and
// their end run on this thread through the transfer's callbacks, which pass
// them on to the main run loop.
//
// In-flight work: the main run loop's idle checks (runUntilIdle, advance)
// wait for a transfer while it is genuinely working, so a test waits for a
// real loopback reply. A transfer counts from hand-over, through connecting,
// the TLS handshake and sending its request, and for as long as reply bytes
// move. Once its request is out and the server has then been silent for
// kQuietPeriod of real time (a server that never answers), it stops
// counting, so the idle checks return, virtual time can move on and the run
// loop's time-out can fire. It counts again as soon as it moves. (A server
// that never completes a connection is ended by libcurl's own limit.)
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "CurlTransfer.h"

class NetworkThread {
public:
    static constexpr double kQuietPeriod = 0.5;  // seconds of real time

    using Completion = std::function<void(TransferOutcome outcome)>;

    NetworkThread();
    ~NetworkThread();  // drops every transfer without completing it
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Starts a prepared transfer; `completion` runs on this thread when it
    // ends, unless it was cancelled first.
    void add(uint64_t id, std::unique_ptr<CurlTransfer> transfer, Completion completion);
    // Stops a transfer; its completion never runs. Unknown ids are ignored.
    void cancel(uint64_t id);

private:
    struct Running {
        std::unique_ptr<CurlTransfer> transfer;
        Completion completion;
        std::chrono::steady_clock::time_point lastMoved;
        bool counted = true;  // counted as in-flight work on the main run loop
    };

    void run();
    void takeHandedOver();
    void finishDone();
    // Updates in-flight counting; answers how long until the next check.
    long accountActivity();
    void drop(Running& running);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::pair<uint64_t, Running>> handedOver_;
    std::vector<uint64_t> cancelled_;
    std::map<uint64_t, Running> running_;  // network thread only
    std::thread thread_;
};
