#pragma once
// The one thread that drives every asynchronous transfer, on a libcurl
// multi handle with a pool of reused easy handles (connections stay open in
// the multi handle's cache between requests). Transfers are handed over from
// any thread. What they report reaches their listeners on the main run loop,
// in a single main-queue block for all of them: while they run, at most once
// per display frame; when they end, at once, each end with whatever it had
// not reported yet. A small request thus costs the main queue one hop, and
// dozens of pictures loading at once one hop per frame. A stream reports at
// once until its first bytes are out: its reader (a player about to show a
// first picture) is waiting for them.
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
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "CurlLibrary.h"

#include "CurlHandlePool.h"
#include "CurlTransfer.h"
#include "IdOrderedList.h"
#include "TransferListener.h"

class NetworkThread {
public:
    static constexpr double kQuietPeriod = 0.5;  // seconds of real time
    // The shortest gap between two reports of one transfer: a display
    // frame, as nothing on screen can show progress faster.
    static constexpr double kReportInterval = 1.0 / 60.0;  // seconds of real time
    // A round's wait when no report or quiet period is due: only a hand-over
    // (which wakes the poll), the sockets or libcurl's own timers call for
    // the next one.
    static constexpr long kLongestWaitMs = 60'000;

    NetworkThread();
    ~NetworkThread();  // drops every transfer without completing it
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // The easy handles transfers for this thread are made with.
    CurlHandlePool& handles() { return handles_; }

    // Starts a prepared transfer; its listener hears from it until it ends,
    // unless it is cancelled first.
    void add(uint64_t id, std::unique_ptr<CurlTransfer> transfer, std::weak_ptr<TransferListener> listener);
    // Stops a transfer; its listener hears nothing more that is not on the
    // main queue already. Unknown ids are ignored.
    void cancel(uint64_t id);

private:
    using Steady = std::chrono::steady_clock;

    struct Running {
        std::unique_ptr<CurlTransfer> transfer;
        std::weak_ptr<TransferListener> listener;
        Steady::time_point lastMoved;
        // A frame after the hand-over: a small request ends before then and
        // reports only with its end.
        Steady::time_point reportsFrom;
        bool counted = true;  // counted as in-flight work on the main run loop
        bool awaitingFirstBytes = false;  // a stream whose reader has had no bytes yet: not paced
    };
    // What goes to one listener on the main queue: a report, or the end
    // with its outcome. A batch of these is one main-queue block.
    struct Delivery {
        const NetworkThread* from = nullptr;  // set as it is posted
        std::weak_ptr<TransferListener> listener;
        TransferReport report;
        std::optional<TransferOutcome> outcome;  // set when the transfer ended
    };
    using Deliveries = std::vector<Delivery>;
    struct Mailbox;

    void run();
    void takeHandedOver();
    // Ends what libcurl finished; the ended ones no longer count once their
    // deliveries are on the main queue.
    void finishDone(Deliveries& deliveries, std::vector<Running>& ended);
    // Adds the reports that are due (a frame after the last ones, and after
    // the transfer's reportsFrom); answers how long until the next is (ms).
    long takeReports(Steady::time_point now, Deliveries& deliveries);
    // Updates in-flight counting; answers how long until the next check (ms).
    long accountActivity(Steady::time_point now);
    void drop(Running& running);

    // Declared first, so the transfers below give their handles back to it
    // before it goes.
    CurlHandlePool handles_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> handedOverAny_{false};  // handedOver_ or cancelled_ holds some
    std::vector<std::pair<uint64_t, Running>> handedOver_;
    std::vector<uint64_t> cancelled_;
    // What the last takeHandedOver() took, emptied; network thread only.
    std::vector<std::pair<uint64_t, Running>> takenHandedOver_;
    std::vector<uint64_t> takenCancelled_;
    IdOrderedList<Running> running_;  // network thread only
    // Emptied after every round, kept for their room; network thread only.
    Deliveries deliveries_;
    std::vector<Running> ended_;
    Steady::time_point nextReports_;  // the earliest time of the next reports; network thread only
    std::thread thread_;
};
