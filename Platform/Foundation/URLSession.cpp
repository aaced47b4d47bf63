/*
 * Runs URL requests, either as tasks that report on the main run loop or as blocking calls. A
 * started task is registered in active_, gets a deadline, and is then answered in one of four
 * ways, tried in this order: refusal, cache, stubs, network transfer. The first three go through
 * answer, which imitates a transfer's report and ends the task by finish. mutex_ guards active_,
 * the shared time-out timer and the making of the network thread. Blocking calls follow the same
 * refusal and stub rules but use no task, timer or cache.
 */
#include "URLSession.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "Clock.h"
#include "CurlTransfer.h"
#include "NSRunLoop.h"
#include "NetworkThread.h"
#include "RequestStubs.h"
#include "SingletonRegistry.h"
#include "URLCache.h"
#include "URLError.h"

namespace {

// What may not be sent at all; null when the request may go.
std::shared_ptr<NSError> refusal(const URLRequest& request) {
    const NSURL& url = request.url;
    if (!url.isHTTP() && !url.isHTTPS()) return URLError::make(URLErrorKind::UnsupportedURL, url.absoluteString());
    if (url.isHTTP() && !url.isLoopback())
        return URLError::make(URLErrorKind::InsecureConnection, url.absoluteString());
    return nullptr;
}

URLResponse stubbedResponse(const URLRequest& request, const StubbedReply& reply) {
    URLResponse response;
    response.url = request.url;
    response.statusCode = reply.statusCode;
    response.headers = reply.headers;
    int64_t announced = URLResponse::contentLength(reply.headers);
    // Without a usable Content-Length the stub's body size is announced: a 10-byte body gives 10,
    // not -1. The URL is the request's own, as a stub follows no redirects.
    response.expectedContentLength = announced >= 0 ? announced : int64_t(reply.body.size());
    return response;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    // Truncation replaces an earlier file at this path, so no tail of longer old content remains.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace

std::shared_ptr<URLSession> URLSession::shared() {
    return SingletonRegistry::shared<URLSession>([] { return createObject<URLSession>(); });
}

URLSession::~URLSession() {
    // The lock-free pointer is cleared before its object goes, so it never points at a destroyed
    // thread.
    networkMade_ = nullptr;
    network_.reset();  // stops the thread; no transfer reports afterwards
    NSRunLoop::mainRunLoop().cancel(timeoutTimer_);
}

template <class Task>
std::shared_ptr<Task> URLSession::adopt(std::shared_ptr<Task> task, URLRequest&& request) {
    // The counter is atomic, so tasks can be created on several threads without the lock and still
    // get distinct identifiers, from 1 up.
    uint64_t identifier = nextIdentifier_++;
    task->setUp(std::static_pointer_cast<URLSession>(shared_from_this()), identifier, std::move(request));
    return task;
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithRequest(URLRequest request,
                                                                    URLSessionDataTask::Completion completion) {
    return adopt(URLSessionDataTask::create(std::move(completion)), std::move(request));
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithRequest(
    const URLRequest& request, URLSessionDownloadTask::Destination destination,
    URLSessionDownloadTask::Completion completion) {
    return adopt(URLSessionDownloadTask::create(std::move(destination), std::move(completion)), URLRequest(request));
}

std::shared_ptr<URLSessionStreamingTask> URLSession::startStreamingRequest(const URLRequest& request,
                                                                           URLStreamingHandlers handlers) {
    auto task = adopt(URLSessionStreamingTask::create(std::move(handlers)), URLRequest(request));
    // Resumed only after adopt, since starting needs the session, identifier and request that
    // setUp hands over.
    task->resume();
    return task;
}

// Registration comes before any attempt to answer, because answers hold the task only weakly:
// without the entry in active_, a task its caller dropped could vanish before its reply. The
// deadline is set in the same locked step, so it covers each way of answering. The lock is
// released before those ways are tried, as network() and other methods here take the same
// non-recursive mutex.
void URLSession::start(const std::shared_ptr<URLSessionTask>& task) {
    double deadline = Clock::monotonicTime() + task->originalRequest().effectiveTimeout();
    {
        std::lock_guard lock(mutex_);
        active_[task->taskIdentifier()] = task;  // the task lives until it ends
        task->timeoutDeadline_ = deadline;
        task->startOrder_ = nextStartOrder_++;
        armTimeoutsLocked(deadline);
    }
    if (auto error = refusal(task->originalRequest())) {
        answer(task, std::nullopt, {}, error, 0);
        return;
    }
    if (answerFromCache(task)) return;
    if (RequestStubs::active()) {
        answerFromStubs(task);
        return;
    }
    startTransfer(task);
}

bool URLSession::answerFromCache(const std::shared_ptr<URLSessionTask>& task) {
    const URLRequest& request = task->originalRequest();
    bool wantsStored = request.cachePolicy == URLRequestCachePolicy::ReturnCacheDataElseLoad ||
                       request.cachePolicy == URLRequestCachePolicy::ReturnCacheDataDontLoad;
    // Stored data is a whole body in memory, so only GET tasks that gather their reply there can
    // use it. Others go on to load, even under ReturnCacheDataDontLoad.
    if (!wantsStored || request.httpMethod != "GET" ||
        task->bodyDestination() != ReplyBodyDestination::Memory)
        return false;
    if (auto cached = URLCache::sharedURLCache()->cachedResponseForRequest(request)) {
        // mayCache is false so that a reply just read from the cache is not stored again as if it
        // were new.
        answer(task, cached->response, cached->data, nullptr, 0, /*mayCache=*/false);
        return true;
    }
    // A miss ends the matter only for ReturnCacheDataDontLoad; ReturnCacheDataElseLoad returns
    // false here and start goes on to load.
    if (request.cachePolicy != URLRequestCachePolicy::ReturnCacheDataDontLoad) return false;
    answer(task, std::nullopt, {}, URLError::make(URLErrorKind::ResourceUnavailable, request.url.absoluteString()), 0);
    return true;
}

void URLSession::finish(const std::shared_ptr<URLSessionTask>& task, std::shared_ptr<NSError> error, std::string body,
                        bool mayCache) {
    const auto& response = task->response();
    // A task that is already over stores nothing, so a late reply cannot fill the cache. Errors,
    // missing responses and bodies that went to a file or a handler are left out as well, and
    // URLCache::mayStore has the last word.
    if (mayCache && !error && !task->isOver() && response &&
        task->bodyDestination() == ReplyBodyDestination::Memory &&
        URLCache::mayStore(*response, task->originalRequest())) {
        // The body is copied here because complete takes it over afterwards; storing after that
        // would store a moved-from string.
        URLCache::sharedURLCache()->storeCachedResponse({*response, body, 0}, task->originalRequest());
    }
    task->complete(std::move(error), std::move(body));
}

void URLSession::answerFromStubs(const std::shared_ptr<URLSessionTask>& task) {
    const URLRequest& request = task->originalRequest();
    StubbedReply reply = RequestStubs::shared()->replyFor(request);
    std::optional<URLResponse> response;
    // A stub may carry a response, an error or both. A status of 0 or less means no head arrived,
    // as in a failed connection.
    if (reply.statusCode > 0) response = stubbedResponse(request, reply);
    std::shared_ptr<NSError> error;
    if (reply.error) error = URLError::make(*reply.error, request.url.absoluteString());
    answer(task, std::move(response), std::move(reply.body), std::move(error), reply.delay);
}

// Works in two steps: it packs the outcome into a block, then hands that block to the main run
// loop, even without a delay. Callers such as start therefore return before the task's completion
// runs. With a response, the task first gets a report like a real transfer's, and then finish ends
// it; without one, only finish runs.
void URLSession::answer(const std::shared_ptr<URLSessionTask>& task, std::optional<URLResponse> response,
                        std::string body, std::shared_ptr<NSError> error, double delay, bool mayCache) {
    // Held weakly, so a waiting block does not keep an ended task alive; if the task is gone, the
    // reply is dropped.
    std::weak_ptr<URLSessionTask> weak = task;
    auto deliver = [weak, response = std::move(response), body = std::move(body), error = std::move(error), mayCache]() {
        auto task = weak.lock();
        if (!task) return;
        // The captured error is const in this lambda, so a copy takes any failure found while
        // placing the body.
        auto failure = error;
        if (response) {
            TransferReport report;
            report.response = response;
            switch (task->bodyDestination()) {
            case ReplyBodyDestination::Forward:
                report.data = body;
                break;
            case ReplyBodyDestination::File:
                // The file is written even when the stub also has an error, and that earlier error
                // is kept over a write failure.
                if (!writeFile(task->bodyFilePath(), body) && !failure)
                    failure = URLError::make(URLErrorKind::CannotCreateFile, task->originalRequest().url.absoluteString());
                break;
            case ReplyBodyDestination::Memory:
                // A body of exactly kMaximumMemoryReplyBody bytes still passes; one byte more
                // fails.
                if (body.size() > kMaximumMemoryReplyBody && !failure)
                    failure = URLError::make(URLErrorKind::DataLengthExceedsMaximum,
                                             task->originalRequest().url.absoluteString());
                break;
            }
            // The request body counts as fully sent, so sent and expected are equal, and the
            // received count is the whole body at once.
            int64_t sent = int64_t(task->originalRequest().body.length());
            report.progress = TransferCounts{sent, sent, int64_t(body.size()), response->expectedContentLength};
            task->applyReport(std::move(report));
        }
        // A failure drops the body but not the response already reported, so a task can end with
        // both a status and an error.
        finish(task, failure, failure ? std::string() : body, mayCache);
    };
    auto& loop = NSRunLoop::mainRunLoop();
    // The delay runs on the same clock as the time-outs, so a stub delayed by 90 s under a 60 s
    // time-out meets the time-out first. The task keeps the timer's handle.
    if (delay > 0) task->keepDeliveryTimer(loop.schedule(Clock::monotonicTime() + delay, RunLoopMode::Common, deliver));
    else loop.enqueue(deliver);
}

void URLSession::startTransfer(const std::shared_ptr<URLSessionTask>& task) {
    const URLRequest& request = task->originalRequest();
    NetworkThread& thread = network();
    auto transfer = std::make_unique<CurlTransfer>(task->sharedRequest(), task->bodyDestination(),
                                                   task->bodyFilePath(), &thread.handles());
    // The session's own timer enforces the time-out, so libcurl gets only the later limit: 60 + 5
    // = 65 s for a default request. If preparing fails, the transfer never reaches the thread and
    // the error takes the usual path through answer.
    if (auto error = transfer->prepare(std::nullopt, request.effectiveTimeout() + kBackstopMargin)) {
        answer(task, std::nullopt, {}, error, 0);
        return;
    }
    // The task hears from its transfer while it lives.
    thread.add(task->taskIdentifier(), std::move(transfer), std::weak_ptr<TransferListener>(task));
}

void URLSession::armTimeoutsLocked(double deadline) {
    // The timer is only ever moved earlier. With one due at 100, a deadline of 130 changes nothing
    // and one of 80 moves it to 80. If the task it was set for has ended, it fires early, finds
    // nothing due and sets itself again.
    if (deadline >= timeoutTimerAt_) return;
    timeoutTimerAt_ = deadline;
    auto& loop = NSRunLoop::mainRunLoop();
    if (timeoutTimer_) {
        loop.reschedule(timeoutTimer_, deadline);
        return;
    }
    // A strong reference here would let the pending timer keep the session alive.
    std::weak_ptr<URLSession> weak = std::static_pointer_cast<URLSession>(shared_from_this());
    timeoutTimer_ = loop.schedule(deadline, RunLoopMode::Common, [weak] {
        if (auto session = weak.lock()) session->timeOutDueTasks();
    });
}

void URLSession::timeOutDueTasks() {
    double now = Clock::monotonicTime();
    std::vector<std::shared_ptr<URLSessionTask>> due;
    {
        std::lock_guard lock(mutex_);
        // A timer that has fired is spent: the next one is made afresh.
        timeoutTimer_ = nullptr;
        // Reset together with the handle: an old due time left here would make armTimeoutsLocked
        // believe a timer is still pending and skip the next one.
        timeoutTimerAt_ = INFINITY;
        double next = INFINITY;
        for (const auto& [identifier, task] : active_) {
            double deadline = task->timeoutDeadline_;
            // With deadlines 10, 10 and 12 and the time at 11, the first two are due and the timer
            // is set again for 12.
            if (deadline <= now) due.push_back(task);
            else next = std::min(next, deadline);
        }
        if (next < INFINITY) armTimeoutsLocked(next);
        // Sorting makes the order independent of how active_ is walked; for equal deadlines the
        // task started first goes first.
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
            double first = a->timeoutDeadline_, second = b->timeoutDeadline_;
            return first != second ? first < second : a->startOrder_ < b->startOrder_;
        });
    }
    // Fired after the lock is released: stopTransfer and taskEnded take the same mutex, so a task
    // reaching them from here would otherwise deadlock. The vector's shared pointers keep each
    // task alive meanwhile.
    for (const auto& task : due) task->timeoutFired();
}

void URLSession::stopTransfer(uint64_t identifier) {
    std::lock_guard lock(mutex_);
    // Checks network_ rather than calling network(), so stopping a task that never used the
    // network does not start a thread.
    if (network_) network_->cancel(identifier);
}

// The local pointer is declared before the guard and so destroyed after it, which means a task's
// destructor never runs under mutex_. An identifier no longer listed is ignored, so a repeated
// call does no harm.
void URLSession::taskEnded(uint64_t identifier) {
    std::shared_ptr<URLSessionTask> ended;  // released outside the lock
    std::lock_guard lock(mutex_);
    auto it = active_.find(identifier);
    if (it == active_.end()) return;
    ended = std::move(it->second);
    active_.erase(it);
}

NetworkThread& URLSession::network() {
    // Made once and kept while the session lives, so read without the lock
    // once it is there.
    if (NetworkThread* made = networkMade_.load(std::memory_order_acquire)) return *made;
    std::lock_guard lock(mutex_);
    // Tested again under the lock, since another thread may have made it in between. The release
    // store pairs with the acquire load above, so whoever sees the pointer also sees a fully built
    // object.
    if (!network_) {
        network_ = std::make_unique<NetworkThread>();
        networkMade_.store(network_.get(), std::memory_order_release);
    }
    return *network_;
}

SynchronousReply URLSession::sendSynchronousRequest(const URLRequest& request) {
    SynchronousReply result;
    if (auto error = refusal(request)) {
        result.error = error;
        return result;
    }
    if (RequestStubs::active()) {
        StubbedReply reply = RequestStubs::shared()->replyFor(request);
        // The delay is compared, not waited for: under a 60 s time-out, a stub delayed by 59 s
        // answers at once and one delayed by 60 s times out at once.
        if (reply.delay >= request.effectiveTimeout()) {
            result.error = URLError::make(URLErrorKind::TimedOut, request.url.absoluteString());
            return result;
        }
        if (reply.statusCode > 0) result.response = stubbedResponse(request, reply);
        // The size limit is applied only when the stub has no error of its own, so that error is
        // not replaced. On either error the data stays empty, though the response is kept.
        if (!reply.error && reply.body.size() > kMaximumMemoryReplyBody)
            reply.error = URLErrorKind::DataLengthExceedsMaximum;
        if (reply.error) result.error = URLError::make(*reply.error, request.url.absoluteString());
        else result.data = std::move(reply.body);
        return result;
    }
    CurlTransfer transfer(std::make_shared<const URLRequest>(request), ReplyBodyDestination::Memory, {});
    // No run-loop timer watches a blocking call, so the request's time-out goes to the transfer
    // itself, with no later limit.
    if (auto error = transfer.prepare(request.effectiveTimeout(), 0)) {
        result.error = error;
        return result;
    }
    TransferOutcome outcome = transfer.perform();
    // Taken whether or not perform failed, so a reply head that arrived before an error still
    // reaches the caller.
    result.response = transfer.takeReport().response;
    result.error = outcome.error;
    result.data = std::move(outcome.body);
    return result;
}
