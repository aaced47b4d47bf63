/*
 * Runs a task from its suspended start to its single end, between the session that owns the
 * transfer and the subclass that handles the reply. Reports pass through applyReport(), which
 * hands out the head, then the data, then the progress. The end comes through complete() or
 * completeCancelled(), and completed_ lets only the first of them act. cancelRequested_ can be set
 * from another thread, so isOver() is asked again between the steps.
 */
#include "URLSessionTask.h"

#include "Clock.h"
#include "URLError.h"
#include "URLSession.h"

void URLSessionTask::setUp(const std::shared_ptr<URLSession>& session, uint64_t identifier, URLRequest&& request) {
    session_ = session;
    identifier_ = identifier;
    request_ = std::make_shared<const URLRequest>(std::move(request));
}

void URLSessionTask::resume() {
    auto expected = URLSessionTaskState::Suspended;
    // Only the call that turns Suspended into Running goes on, so resuming twice starts one
    // transfer.
    if (!state_.compare_exchange_strong(expected, URLSessionTaskState::Running)) return;
    // cancel() sets this flag before it touches the state, so a cancel that slips in around the
    // exchange above is still seen here.
    if (cancelRequested_) return;
    auto session = session_.lock();
    if (!session) return;
    session->start(std::static_pointer_cast<URLSessionTask>(shared_from_this()));
}

void URLSessionTask::cancel() {
    if (cancelRequested_.exchange(true)) return;
    auto running = URLSessionTaskState::Running;
    auto suspended = URLSessionTaskState::Suspended;
    // A failed exchange leaves the state alone, so a Completed task stays Completed when it is
    // cancelled late.
    if (!state_.compare_exchange_strong(running, URLSessionTaskState::Canceling))
        state_.compare_exchange_strong(suspended, URLSessionTaskState::Canceling);
    if (auto session = session_.lock()) session->stopTransfer(identifier_);
    auto self = std::static_pointer_cast<URLSessionTask>(shared_from_this());
    // The end is queued because cancel() may run on any thread while completeCancelled() uses
    // main-thread fields. The captured self keeps the task alive until then.
    NSRunLoop::mainRunLoop().enqueue([self] { self->completeCancelled(); });
}

void URLSessionTask::transferReported(TransferReport&& report) {
    deliverReport(std::move(report));
}

void URLSessionTask::transferEnded(TransferReport&& report, TransferOutcome&& outcome) {
    // The last report goes first, so a head or body piece that came with the end reaches its
    // handler before the completion.
    applyReport(std::move(report));
    URLSession::finish(std::static_pointer_cast<URLSessionTask>(shared_from_this()), std::move(outcome.error),
                       std::move(outcome.body), /*mayCache=*/true);
}

void URLSessionTask::deliverReport(TransferReport&& report) {
    if (isOver()) return;
    restartTimeout();
    applyReport(std::move(report));
}

void URLSessionTask::applyReport(TransferReport&& report) {
    // Each handler may cancel the task; nothing is reported after that.
    if (isOver()) return;
    if (report.response) {
        downloadProgress_.totalUnitCount = report.response->expectedContentLength;
        // Stored before the handler is called, so response() already answers inside it.
        response_ = std::move(report.response);
        handleResponse(*response_);
    }
    if (isOver()) return;
    if (!report.data.empty()) handleData(std::move(report.data));
    if (isOver() || !report.progress) return;
    const TransferCounts& counts = *report.progress;
    // An upload handler hears only of changed counts, and of none when there is no body to send.
    if (counts.toSend > 0 && counts.sent != uploadProgress_.completedUnitCount) {
        uploadProgress_ = {counts.sent, counts.toSend};
        if (uploadHandler_) uploadHandler_(uploadProgress_);
    }
    if (isOver()) return;
    // With 4096 of 16384 bytes received, the handler sees a fractionCompleted() of 0.25; a second
    // report with the same 4096 is not passed on.
    if (counts.received != downloadProgress_.completedUnitCount) {
        downloadProgress_ = {counts.received, counts.toReceive};
        if (downloadHandler_) downloadHandler_(downloadProgress_);
    }
}

void URLSessionTask::complete(std::shared_ptr<NSError> error, std::string body) {
    if (isOver()) return;
    // Set before any handler runs, so a handler that cancels the task cannot bring about a second
    // end.
    completed_ = true;
    stopTimers();
    state_ = URLSessionTaskState::Completed;
    error_ = std::move(error);
    handleCompletion(error_, std::move(body));
    // Released only after handleCompletion(), which still needs the blocks.
    releaseHandlers();
    uploadHandler_ = nullptr;
    downloadHandler_ = nullptr;
    if (auto session = session_.lock()) session->taskEnded(identifier_);
}

void URLSessionTask::completeCancelled() {
    // Tests completed_ alone, as isOver() is already true once a cancel was requested. A task that
    // completed before this queued call ran keeps its first result.
    if (completed_) return;
    completed_ = true;
    stopTimers();
    state_ = URLSessionTaskState::Completed;
    error_ = URLError::make(URLErrorKind::Cancelled, request_->url.absoluteString());
    if (reportsCancellation()) handleCompletion(error_, {});
    releaseHandlers();
    uploadHandler_ = nullptr;
    downloadHandler_ = nullptr;
    if (auto session = session_.lock()) session->taskEnded(identifier_);
}

void URLSessionTask::restartTimeout() {
    // A request with a 15-second time-out that makes progress at 100 now expires at 115.
    timeoutDeadline_ = Clock::monotonicTime() + request_->effectiveTimeout();
}

void URLSessionTask::timeoutFired() {
    if (isOver()) return;
    // The transfer is stopped first, then the task ends with an empty body.
    if (auto session = session_.lock()) session->stopTransfer(identifier_);
    complete(URLError::make(URLErrorKind::TimedOut, request_->url.absoluteString()), {});
}

void URLSessionTask::keepDeliveryTimer(RunLoopTimerHandle timer) {
    std::lock_guard lock(timerMutex_);
    deliveryTimers_.push_back(std::move(timer));
    // Set after the timer is stored, so a thread that reads true here and takes the lock finds the
    // list filled. It is never cleared, which is why stopTimers() also checks for an empty list.
    hasDeliveryTimers_ = true;
}

void URLSessionTask::stopTimers() {
    // Most tasks never had one (only stubbed and cached replies wait on a
    // timer): no lock for them.
    if (!hasDeliveryTimers_.load(std::memory_order_acquire)) return;
    std::vector<RunLoopTimerHandle> deliveries;
    {
        std::lock_guard lock(timerMutex_);
        if (deliveryTimers_.empty()) return;
        // Swapped out under the lock and cancelled after it, so the run loop is not called with
        // timerMutex_ held.
        deliveries.swap(deliveryTimers_);
    }
    auto& loop = NSRunLoop::mainRunLoop();
    for (auto& timer : deliveries) loop.cancel(timer);
}
