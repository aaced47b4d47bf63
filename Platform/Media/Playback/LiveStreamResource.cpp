/*
 * Turns a live network stream into blocking sequential reads. The first makeSource queues the
 * request on the main queue; its handlers append chunks to a queue that read drains, sleeping on
 * changed_ while it is empty. mutex_ guards the chunks, counters and end state. The stream
 * finishes either through close, which cuts reading off at once, or through stopped, whose reason
 * reaches the reader only after the held bytes are used up.
 */
#include "LiveStreamResource.h"

#include <algorithm>
#include <cstring>

#include "AVError.h"
#include "DispatchQueue.h"
#include "URLError.h"
#include "URLRequest.h"
#include "URLResponse.h"
#include "URLSession.h"
#include "URLSessionStreamingTask.h"

// Forwards to the shared resource and keeps it alive, so the resource's destructor cannot run
// while a source still exists.
class LiveByteSource : public MediaByteSource {
public:
    explicit LiveByteSource(std::shared_ptr<LiveStreamResource> resource) : resource_(std::move(resource)) {}
    // A stream is read in order: the offset is always where the last read ended.
    std::int64_t readAt(std::int64_t, std::uint8_t* buffer, std::int64_t size) override {
        return resource_->read(buffer, size);
    }
    std::int64_t size() const override { return -1; }
    std::string name() const override { return resource_->url().absoluteString(); }
    std::shared_ptr<NSError> readError() const override { return resource_->failure(); }
    bool isLiveStream() const override { return true; }

private:
    std::shared_ptr<LiveStreamResource> resource_;
};

std::shared_ptr<LiveStreamResource> LiveStreamResource::create(const NSURL& url) {
    return std::shared_ptr<LiveStreamResource>(new LiveStreamResource(url));
}

LiveStreamResource::~LiveStreamResource() {
    // Nothing else holds this object now, so the GET is ours to stop from any thread.
    if (task_) task_->cancel();
}

std::unique_ptr<MediaByteSource> LiveStreamResource::makeSource() {
    // Only the first call starts the request. Later sources share the same queue, so bytes one of
    // them reads are gone for the others.
    if (!started_.exchange(true)) {
        std::weak_ptr<LiveStreamResource> weakSelf = weak_from_this();
        DispatchQueue::main()->async([weakSelf] {
            if (auto self = weakSelf.lock()) self->start();
        });
    }
    return std::make_unique<LiveByteSource>(shared_from_this());
}

void LiveStreamResource::setReaderActivity(std::shared_ptr<WorkerActivity> activity) {
    std::lock_guard lock(mutex_);
    readerActivity_ = std::move(activity);
}

// Wakes a blocked reader, which then gets -1 even if bytes are held. The cancel is posted to the
// main queue, where start also runs; if close comes before start, start sees closed_ and makes no
// request.
void LiveStreamResource::close() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        closed_ = true;
        // The waker marks the reader busy under the lock, so the reader does not still count as
        // idle between being notified and actually running.
        if (readerWaiting_ && readerActivity_) readerActivity_->busy();
        changed_.notify_all();
    }
    std::weak_ptr<LiveStreamResource> weakSelf = weak_from_this();
    DispatchQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (self && self->task_) {
            self->task_->cancel();
            self->task_ = nullptr;
        }
    });
}

LiveStreamResource::Buffered LiveStreamResource::buffered() const {
    std::lock_guard lock(mutex_);
    // The last value is true once no more bytes will be accepted, whether the stream stopped or
    // was closed. receivedBytes_ also counts bytes that were later dropped unread.
    return {heldBytes_, receivedBytes_, stop_ != nullptr || closed_};
}

void LiveStreamResource::setChangeHandler(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
}

std::shared_ptr<NSError> LiveStreamResource::failure() const {
    std::lock_guard lock(mutex_);
    if (closed_) return URLError::make(URLErrorKind::Cancelled, url_.absoluteString());
    // Bytes still held are read before the stream's end counts.
    return heldBytes_ == 0 ? stop_ : nullptr;
}

// Returns what is held, up to `size`, without waiting to fill the buffer. It blocks only while
// nothing is held, and gives -1 once closed, or once stopped and drained.
std::int64_t LiveStreamResource::read(std::uint8_t* buffer, std::int64_t size) {
    if (size < 0) return -1;
    std::unique_lock lock(mutex_);
    // The order of the checks matters: closing beats held bytes, and held bytes beat the stop
    // reason. The loop repeats them after every wake-up, since a wait may also end without a
    // notification.
    for (;;) {
        if (closed_) return -1;
        if (heldBytes_ > 0) break;
        if (stop_) return -1;
        if (readerActivity_) readerActivity_->idle();
        readerWaiting_ = true;
        changed_.wait(lock);
        readerWaiting_ = false;
    }
    std::int64_t copied = 0;
    // With chunks of 100 and 50 bytes and a size of 120, the first chunk is copied and popped,
    // then 20 bytes of the second; frontRead_ stays at 20 and 30 bytes remain held.
    while (copied < size && !chunks_.empty()) {
        const std::string& front = chunks_.front();
        std::size_t count = std::min<std::size_t>(front.size() - frontRead_, static_cast<std::size_t>(size - copied));
        std::memcpy(buffer + copied, front.data() + frontRead_, count);
        copied += static_cast<std::int64_t>(count);
        frontRead_ += count;
        if (frontRead_ == front.size()) {
            chunks_.pop_front();
            frontRead_ = 0;
        }
    }
    heldBytes_ -= copied;
    return copied;
}

void LiveStreamResource::start() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
    }
    URLRequest request(url_);
    request.timeoutInterval = kSilenceSeconds;
    // The handlers hold the object weakly, so a running request does not keep it alive and the
    // destructor can still cancel the task.
    std::weak_ptr<LiveStreamResource> weakSelf = weak_from_this();
    URLStreamingHandlers handlers;
    handlers.response = [weakSelf](const URLResponse& response) {
        if (auto self = weakSelf.lock()) self->responded(response);
    };
    handlers.data = [weakSelf](const std::string& chunk) {
        if (auto self = weakSelf.lock()) self->received(chunk);
    };
    handlers.finish = [weakSelf] {
        if (auto self = weakSelf.lock()) {
            // A normal end by the server is recorded as an error too, so read has a stop reason
            // and failure can tell it apart from a cancel.
            self->stopped(AVErrorMake(AVErrorStreamEnded, "The live stream has ended.",
                                      "the server closed " + self->url_.absoluteString()));
        }
    };
    handlers.failure = [weakSelf](const std::shared_ptr<NSError>& error) {
        if (auto self = weakSelf.lock()) self->stopped(error);
    };
    task_ = URLSession::shared()->startStreamingRequest(request, std::move(handlers));
}

void LiveStreamResource::responded(const URLResponse& response) {
    // A range or anything but the whole stream is not what was asked for.
    if (response.statusCode == 200) return;
    if (task_) task_->cancel();
    task_ = nullptr;
    // Recorded at once, so an error arriving later from the cancelled task does not replace the
    // HTTP status.
    stopped(URLError::makeHTTPStatus(response.statusCode, url_.absoluteString(), {}));
}

void LiveStreamResource::received(const std::string& chunk) {
    if (chunk.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (closed_ || stop_) return;
        chunks_.push_back(chunk);
        heldBytes_ += static_cast<std::int64_t>(chunk.size());
        receivedBytes_ += static_cast<std::int64_t>(chunk.size());
        // A reader this far behind drops the oldest bytes rather than memory growing.
        while (heldBytes_ > kHeldBytes && chunks_.size() > 1) {
            // Only the unread part still counts as held: a 100-byte chunk with 30 read takes 70
            // off. The newest chunk is kept even if it alone exceeds the limit.
            heldBytes_ -= static_cast<std::int64_t>(chunks_.front().size() - frontRead_);
            chunks_.pop_front();
            frontRead_ = 0;
        }
        if (readerWaiting_ && readerActivity_) readerActivity_->busy();
        changed_.notify_all();
    }
    // Called after the lock is released, so the handler may call buffered() without deadlocking.
    notifyChange();
}

void LiveStreamResource::stopped(std::shared_ptr<NSError> reason) {
    task_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        // The first reason wins. Held chunks are left in place for the reader to finish.
        if (stop_) return;
        stop_ = std::move(reason);
        if (readerWaiting_ && readerActivity_) readerActivity_->busy();
        changed_.notify_all();
    }
    notifyChange();
}

void LiveStreamResource::notifyChange() {
    if (changeHandler_) changeHandler_();
}
