#pragma once
// URL loading: tasks that run on the network thread (libcurl) and report on
// the main queue, and synchronous requests that block their caller.
//
// Rules every request meets: http and https only; plain HTTP only to this
// device (loopback), anything else fails with InsecureConnection before a
// socket opens; HTTPS verifies certificates; redirects are followed to
// HTTPS only. A reply body gathered in memory (data tasks, synchronous
// requests) fails with DataLengthExceedsMaximum past kMaximumMemoryReplyBody
// (ReplyBodyDestination.h); downloads and streams are not capped. While
// request stubs are installed they answer instead of the network
// (RequestStubs.h). Time-outs run on the run loop's monotonic clock
// (URLSessionTask.h) with libcurl's own limit, kBackstopMargin later, as a
// real-time backstop. One run-loop timer serves every task's time-out: it
// is due at the earliest deadline of the tasks under way, times out those
// whose deadline has come (in order of deadline, then of starting) and
// sets itself for the next.
//
// Waiting in tests: a real transfer counts as work in flight while it
// connects, shakes hands, sends its request and receives bytes, so
// runUntilIdle() and advance() wait for a real loopback reply. Once its
// request is out and the server has then been silent for half a second of
// real time, it stops counting: the idle checks return and virtual time moves
// on, so advance(15) times out a request to a server that never answers
// instead of hanging (details in NetworkThread.h). Stubbed replies need no
// counting: they are main-queue blocks and run-loop timers.
//
// The shared URL cache (URLCache.h) answers data tasks whose cache policy
// asks for stored data, before stubs or the network; a data task's
// successful reply is stored there when the cache's rules allow.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "IdOrderedList.h"
#include "NSObject.h"
#include "NSRunLoop.h"
#include "URLRequest.h"
#include "URLResponse.h"
#include "URLSessionDataTask.h"
#include "URLSessionDownloadTask.h"
#include "URLSessionStreamingTask.h"

class NetworkThread;
struct StubbedReply;

struct SynchronousReply {
    std::optional<URLResponse> response;
    std::string data;
    std::shared_ptr<NSError> error;
};

class URLSession : public NSObject {
public:
    static constexpr double kBackstopMargin = 5;  // seconds

    static std::shared_ptr<URLSession> shared();
    ~URLSession() override;

    // Created suspended: resume() starts them.
    std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(URLRequest request,
                                                            URLSessionDataTask::Completion completion);
    std::shared_ptr<URLSessionDownloadTask> downloadTaskWithRequest(const URLRequest& request,
                                                                    URLSessionDownloadTask::Destination destination,
                                                                    URLSessionDownloadTask::Completion completion);
    // Starts at once, like a connection.
    std::shared_ptr<URLSessionStreamingTask> startStreamingRequest(const URLRequest& request,
                                                                   URLStreamingHandlers handlers);

    // Blocks the calling thread (any thread) until the reply, a failure or
    // the request's time-out in real time. Stubs answer on this thread; the
    // URL cache is not involved.
    SynchronousReply sendSynchronousRequest(const URLRequest& request);

private:
    friend class URLSessionTask;

    template <class Task>
    std::shared_ptr<Task> adopt(std::shared_ptr<Task> task, URLRequest&& request);
    void start(const std::shared_ptr<URLSessionTask>& task);
    void startTransfer(const std::shared_ptr<URLSessionTask>& task);
    void answerFromStubs(const std::shared_ptr<URLSessionTask>& task);
    bool answerFromCache(const std::shared_ptr<URLSessionTask>& task);
    // Ends a task; a successful data-task reply may go into the cache first.
    static void finish(const std::shared_ptr<URLSessionTask>& task, std::shared_ptr<NSError> error, std::string body,
                       bool mayCache);
    // Hands a whole reply to a task on the main run loop, after `delay`.
    void answer(const std::shared_ptr<URLSessionTask>& task, std::optional<URLResponse> response, std::string body,
                std::shared_ptr<NSError> error, double delay, bool mayCache = true);
    // Under mutex_: the time-out timer is due no later than `deadline`.
    void armTimeoutsLocked(double deadline);
    void timeOutDueTasks();
    void stopTransfer(uint64_t identifier);
    void taskEnded(uint64_t identifier);
    NetworkThread& network();

    std::mutex mutex_;
    std::atomic<uint64_t> nextIdentifier_{1};
    IdOrderedList<std::shared_ptr<URLSessionTask>> active_;
    uint64_t nextStartOrder_ = 0;
    RunLoopTimerHandle timeoutTimer_;  // pending, or null
    double timeoutTimerAt_ = INFINITY;  // when timeoutTimer_ is due
    std::unique_ptr<NetworkThread> network_;
    std::atomic<NetworkThread*> networkMade_{nullptr};  // network_, once made
};
