#pragma once
// One transfer of the URL session. Everything a task reports (its reply
// head, body pieces, progress and its end) arrives on the main queue, and
// it ends exactly once: with its reply, an error, its time-out or its
// cancellation, whichever comes first.
//
// Time-out: the request's timeoutInterval is the longest the task may go
// without progress, measured on the run loop's monotonic clock (virtual in
// tests, so advance(15) times out a 15-second request). Every piece of
// progress starts the count again. The session watches every task's
// deadline with one run-loop timer (URLSession.h).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "NSError.h"
#include "NSObject.h"
#include "NSRunLoop.h"
#include "ReplyBodyDestination.h"
#include "TransferListener.h"
#include "TransferReport.h"
#include "URLRequest.h"
#include "URLResponse.h"

struct TransferProgress {
    int64_t completedUnitCount = 0;  // bytes
    int64_t totalUnitCount = -1;  // -1 while unknown
    double fractionCompleted() const {
        return totalUnitCount > 0 ? double(completedUnitCount) / double(totalUnitCount) : 0.0;
    }
};

enum class URLSessionTaskState : int64_t { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };

class URLSession;

class URLSessionTask : public NSObject, public TransferListener {
public:
    using ProgressHandler = std::function<void(const TransferProgress& progress)>;

    uint64_t taskIdentifier() const { return identifier_; }
    const URLRequest& originalRequest() const { return *request_; }
    URLSessionTaskState state() const { return state_; }

    // Starts a suspended task; any thread.
    void resume();
    // Stops the task; any thread. Nothing more is reported afterwards,
    // except that a task with a completion gets one Cancelled error.
    void cancel();

    // Main thread from here on.
    const std::optional<URLResponse>& response() const { return response_; }
    const std::shared_ptr<NSError>& error() const { return error_; }
    const TransferProgress& uploadProgress() const { return uploadProgress_; }
    const TransferProgress& downloadProgress() const { return downloadProgress_; }
    // Called on the main queue as bytes go out (request bodies) or come in.
    void setUploadProgressHandler(ProgressHandler handler) { uploadHandler_ = std::move(handler); }
    void setDownloadProgressHandler(ProgressHandler handler) { downloadHandler_ = std::move(handler); }

protected:
    // Where the body goes while the transfer runs.
    virtual ReplyBodyDestination bodyDestination() const = 0;
    // The file a File destination writes.
    virtual std::string bodyFilePath() const { return {}; }
    virtual void handleResponse(const URLResponse&) {}
    // The bytes are the task's to keep.
    virtual void handleData(std::string&&) {}
    // The end: `body` is the reply when it went to memory.
    virtual void handleCompletion(const std::shared_ptr<NSError>& error, std::string body) = 0;
    // Whether cancellation reaches handleCompletion as a Cancelled error.
    virtual bool reportsCancellation() const { return true; }
    // Drops the caller's blocks once the task has ended (no cycles remain).
    virtual void releaseHandlers() {}

private:
    friend class URLSession;

    void setUp(const std::shared_ptr<URLSession>& session, uint64_t identifier, URLRequest&& request);
    const std::shared_ptr<const URLRequest>& sharedRequest() const { return request_; }
    // What its transfer on the network thread tells it (TransferListener.h).
    void transferReported(TransferReport&& report) override;
    void transferEnded(TransferReport&& report, TransferOutcome&& outcome) override;
    // Main-thread deliveries of what the transfer reported (its head, body
    // pieces, then its counts); dropped once the task has ended or was
    // cancelled, even half-way through. A report on the way restarts the
    // time-out; one that comes with the end does not.
    void deliverReport(TransferReport&& report);
    void applyReport(TransferReport&& report);
    void complete(std::shared_ptr<NSError> error, std::string body);
    void completeCancelled();
    bool isOver() const { return completed_ || cancelRequested_; }

    void restartTimeout();
    void timeoutFired();
    // A stubbed or cached reply waiting on the run loop; dropped at the end.
    void keepDeliveryTimer(RunLoopTimerHandle timer);
    void stopTimers();

    std::weak_ptr<URLSession> session_;
    uint64_t identifier_ = 0;
    // Shared with the transfer that sends it, which may outlive the task.
    std::shared_ptr<const URLRequest> request_;
    std::atomic<URLSessionTaskState> state_{URLSessionTaskState::Suspended};
    std::atomic<bool> cancelRequested_{false};

    // When the task times out (monotonic seconds); set as it starts, moved
    // on by progress. Its order of starting breaks ties.
    std::atomic<double> timeoutDeadline_{0};
    uint64_t startOrder_ = 0;  // under the session's lock

    std::mutex timerMutex_;
    std::vector<RunLoopTimerHandle> deliveryTimers_;
    std::atomic<bool> hasDeliveryTimers_{false};  // set with the first delivery timer

    // Main thread only.
    bool completed_ = false;
    std::optional<URLResponse> response_;
    std::shared_ptr<NSError> error_;
    TransferProgress uploadProgress_;
    TransferProgress downloadProgress_;
    ProgressHandler uploadHandler_;
    ProgressHandler downloadHandler_;
};
