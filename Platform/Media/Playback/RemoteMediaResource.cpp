/*
 * Serves blocking reads on a reader's thread from bytes that a streamed request delivers on the
 * main thread. A read is answered from the cache; on a miss it records the offset in wanted_,
 * posts pump() to the main queue and sleeps on changed_. pump() decides whether the running fetch
 * will reach that byte or a new one must start, and the fetch handlers fill the cache and wake the
 * reader. mutex_ guards what both sides touch, while the fetch, the retry timer and the change
 * handler stay on the main thread without it.
 */
#include "RemoteMediaResource.h"

#include <charconv>
#include <string_view>

#include "AVError.h"
#include "Clock.h"
#include "DispatchQueue.h"
#include "URLError.h"
#include "URLRequest.h"
#include "URLResponse.h"
#include "URLSession.h"
#include "URLSessionStreamingTask.h"

// Holds a strong reference, so the resource outlives every source made from it. A read that
// returns -1 is explained by readError(), which also reports a closed resource.
class RemoteByteSource : public MediaByteSource {
public:
    explicit RemoteByteSource(std::shared_ptr<RemoteMediaResource> resource) : resource_(std::move(resource)) {}
    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) override {
        return resource_->readAt(offset, buffer, size);
    }
    std::int64_t size() const override { return resource_->size(); }
    std::string name() const override { return resource_->url().absoluteString(); }
    std::shared_ptr<NSError> readError() const override { return resource_->failure(); }

private:
    std::shared_ptr<RemoteMediaResource> resource_;
};

namespace {

// "bytes 100-199/1000" (or ".../*"): the first byte and the total, -1 when unknown.
bool parseContentRange(std::string_view text, std::int64_t* first, std::int64_t* total) {
    constexpr std::string_view prefix = "bytes ";
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    auto dash = text.find('-'), slash = text.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return false;
    // The whole field must be digits: "12a" stops early and fails, a number too large for 64 bits
    // comes back as an error, and "-5", which from_chars accepts, is refused by the sign test.
    auto number = [](std::string_view digits, std::int64_t* value) {
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
        return error == std::errc() && end == digits.data() + digits.size() && *value >= 0;
    };
    std::int64_t last = 0;
    if (!number(text.substr(0, dash), first) || !number(text.substr(dash + 1, slash - dash - 1), &last)) return false;
    std::string_view size = text.substr(slash + 1);
    *total = -1;
    return size == "*" || number(size, total);
}

// Failures worth another try once the server has answered: the connection
// dropped or timed out, or the server is busy for now.
bool isPassing(const std::shared_ptr<NSError>& error) {
    // An error that is not a URL error has no kind and is final.
    auto kind = URLError::kindOf(error);
    if (!kind) return false;
    switch (*kind) {
    case URLErrorKind::TimedOut:
    case URLErrorKind::CannotFindHost:
    case URLErrorKind::CannotConnectToHost:
    case URLErrorKind::NetworkConnectionLost:
    case URLErrorKind::NotConnectedToInternet:
    case URLErrorKind::Unknown: return true;
    default: return false;
    }
}

// For example, 503 and 429 are tried again, while 404 ends reading.
bool isPassingStatus(std::int64_t status) {
    return status >= 500 || status == 408 || status == 429;
}

}  // namespace

// The object must be owned by a shared_ptr from the start, since makeSource() and the posted
// callbacks take references from it. The constructor is private, so make_shared cannot reach it.
std::shared_ptr<RemoteMediaResource> RemoteMediaResource::create(const NSURL& url) {
    return std::shared_ptr<RemoteMediaResource>(new RemoteMediaResource(url));
}

RemoteMediaResource::~RemoteMediaResource() {
    // Nothing else holds this object now, so the fetch is ours to stop from any thread.
    if (fetch_ && fetch_->task) fetch_->task->cancel();
    NSRunLoop::mainRunLoop().cancel(retry_);
}

std::unique_ptr<MediaByteSource> RemoteMediaResource::makeSource() {
    return std::make_unique<RemoteByteSource>(shared_from_this());
}

void RemoteMediaResource::setReaderActivity(std::shared_ptr<WorkerActivity> activity) {
    std::lock_guard lock(mutex_);
    readerActivity_ = std::move(activity);
}

void RemoteMediaResource::close() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        closed_ = true;
        wakeReaderLocked();
    }
    // Posted after the lock is released. The reader is already awake by then; the pump on the main
    // thread stops the fetch and drops any pending retry.
    postPump();
}

RemoteMediaResource::Buffered RemoteMediaResource::buffered() const {
    std::lock_guard lock(mutex_);
    return {lastRead_, cache_.runEnd(lastRead_), size_, failure_ != nullptr || closed_};
}

void RemoteMediaResource::setChangeHandler(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
}

std::shared_ptr<NSError> RemoteMediaResource::failure() const {
    std::lock_guard lock(mutex_);
    // A real failure recorded before or after closing takes precedence over the cancelled error.
    if (closed_ && !failure_) return URLError::make(URLErrorKind::Cancelled, url_.absoluteString());
    return failure_;
}

// Returns the bytes copied, which may be fewer than asked, 0 at or past a known end, or -1 for bad
// arguments, a failure or a closed resource.
std::int64_t RemoteMediaResource::readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) {
    if (offset < 0 || size < 0) return -1;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (closed_ || failure_) return -1;
        if (sizeKnown_ && size_ >= 0 && offset >= size_) return 0;
        std::int64_t count = cache_.copy(offset, buffer, size);
        if (count > 0) {
            lastRead_ = offset + count;
            // The read was served, so the pump need not keep a fetch aimed at an older position.
            wanted_.reset();
            // Reading on may call for fetching further ahead.
            if (cache_.runEnd(lastRead_) - lastRead_ < kReadAheadBytes / 2) {
                lock.unlock();
                postPump();
            }
            return count;
        }
        lastRead_ = offset;
        // The first pass for an offset records it and posts the pump. The lock was let go
        // meanwhile, so the loop tests everything again, and only a second miss at the same offset
        // waits. Without that recheck, a wake-up sent in the gap would be lost.
        if (wanted_ != offset) {
            wanted_ = offset;
            lock.unlock();
            postPump();
            lock.lock();
            continue;
        }
        waitLocked(lock);
    }
}

// Blocks until a reply head has arrived or reading is over. The result is -1 when the server gave
// no total or none came before the end.
std::int64_t RemoteMediaResource::size() {
    std::unique_lock lock(mutex_);
    while (!sizeKnown_ && !closed_ && !failure_) {
        if (!wanted_) {
            // Nothing read yet: the head of the first fetch tells the size.
            wanted_ = lastRead_;
            lock.unlock();
            postPump();
            lock.lock();
            continue;
        }
        waitLocked(lock);
    }
    return size_;
}

// The wait releases the mutex while asleep, and callers loop because waking does not promise that
// their condition holds.
void RemoteMediaResource::waitLocked(std::unique_lock<std::mutex>& lock) {
    if (readerActivity_) readerActivity_->idle();
    readerWaiting_ = true;
    changed_.wait(lock);
    readerWaiting_ = false;
}

// The caller holds mutex_, so readerWaiting_ cannot change between the test and the notification.
void RemoteMediaResource::wakeReaderLocked() {
    if (!readerWaiting_) return;
    if (readerActivity_) readerActivity_->busy();
    changed_.notify_all();
}

void RemoteMediaResource::postPump() {
    // Requests made while one is queued share it. The flag is cleared before pump() runs, so a
    // request arriving during the pump queues another and is not lost.
    if (pumpPosted_.exchange(true)) return;
    std::weak_ptr<RemoteMediaResource> weakSelf = weak_from_this();
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->pumpPosted_ = false;
            self->pump();
        }
    });
}

void RemoteMediaResource::pump() {
    std::optional<std::int64_t> start;
    bool over;
    {
        std::lock_guard lock(mutex_);
        over = closed_ || failure_;
        if (wanted_) {
            std::int64_t want = *wanted_;
            // A wanted byte counts as coming when it lies from the fetch's start to 256 KiB past
            // its next byte. With next at 1,000,000, a want of 1,200,000 waits, while 1,300,000 is
            // beyond 1,262,144 and starts a new fetch.
            bool coming = fetch_ && fetch_->start <= want && want <= fetch_->next + kJoinBytes;
            if (!coming) start = want;
        } else if (!fetch_) {
            // Reading ahead: fetch on from the end of the run being read.
            std::int64_t end = cache_.runEnd(lastRead_);
            bool toEnd = sizeKnown_ && size_ >= 0 && end >= size_;
            // Fetching resumes only when less than 8 MiB is left ahead, though it stops past 16
            // MiB, so small reads do not restart it over and over.
            if (!toEnd && end - lastRead_ < kReadAheadBytes / 2) start = end;
        }
    }
    if (over) {
        stopFetch();
        NSRunLoop::mainRunLoop().cancel(retry_);
        retry_ = nullptr;
        return;
    }
    if (retry_) return;  // the retry starts from what is wanted then
    if (start) startFetch(*start);
}

void RemoteMediaResource::startFetch(std::int64_t offset) {
    stopFetch();
    URLRequest request(url_);
    if (offset > 0) request.setValueForHTTPHeaderField("bytes=" + std::to_string(offset) + "-", "Range");
    Fetch fetch;
    // Each fetch gets its own number, and the handlers carry it, so late callbacks from a replaced
    // fetch no longer match and are ignored. They hold weak references, so a running request does
    // not keep the resource alive.
    fetch.id = nextFetchId_++;
    fetch.start = fetch.next = offset;
    std::uint64_t id = fetch.id;
    std::weak_ptr<RemoteMediaResource> weakSelf = weak_from_this();
    URLStreamingHandlers handlers;
    handlers.response = [weakSelf, id](const URLResponse& response) {
        if (auto self = weakSelf.lock()) self->fetchResponded(id, response);
    };
    handlers.data = [weakSelf, id](const std::string& chunk) {
        if (auto self = weakSelf.lock()) self->fetchReceived(id, chunk);
    };
    handlers.finish = [weakSelf, id] {
        if (auto self = weakSelf.lock()) self->fetchFinished(id);
    };
    handlers.failure = [weakSelf, id](const std::shared_ptr<NSError>& error) {
        if (auto self = weakSelf.lock()) self->fetchFailed(id, error, isPassing(error));
    };
    fetch_ = std::move(fetch);
    fetch_->task = URLSession::shared()->startStreamingRequest(request, std::move(handlers));
}

void RemoteMediaResource::stopFetch() {
    if (!fetch_) return;
    if (fetch_->task) fetch_->task->cancel();
    fetch_.reset();
}

void RemoteMediaResource::fetchResponded(std::uint64_t id, const URLResponse& response) {
    if (!fetch_ || fetch_->id != id) return;
    std::int64_t status = response.statusCode;
    std::int64_t first = 0, total = -1;
    std::shared_ptr<NSError> refusal;
    bool passing = false;
    if (status == 206) {
        auto range = response.headers.value("Content-Range");
        // A reply may begin before the requested byte, but not after it, as that would leave a
        // hole. Asked for 100 and answered from 96, the fetch skips 4 bytes.
        if (!range || !parseContentRange(*range, &first, &total) || first > fetch_->start) {
            refusal = AVErrorMake(AVErrorFileFailedToParse, "The media file could not be loaded.",
                                  "the server answered a different part of " + url_.absoluteString());
        }
        fetch_->skip = fetch_->start - first;
    } else if (status == 200) {
        // A server that ignores ranges sends the whole file.
        total = response.expectedContentLength;
        fetch_->skip = fetch_->start;
    } else {
        refusal = URLError::makeHTTPStatus(status, url_.absoluteString(), {});
        passing = isPassingStatus(status);
    }
    if (refusal) {
        fetchFailed(id, refusal, passing);
        return;
    }
    answeredOnce_ = true;
    std::lock_guard lock(mutex_);
    // A later reply without a total does not erase a size learned earlier.
    if (!sizeKnown_ || total >= 0) size_ = total;
    sizeKnown_ = true;
    wakeReaderLocked();
}

void RemoteMediaResource::fetchReceived(std::uint64_t id, const std::string& chunk) {
    if (!fetch_ || fetch_->id != id) return;
    std::string_view bytes(chunk);
    // The skip may span chunks: with 300 to skip and a chunk of 200, the chunk is dropped whole
    // and 100 remain for the next.
    std::int64_t skipped = std::min<std::int64_t>(fetch_->skip, static_cast<std::int64_t>(bytes.size()));
    fetch_->skip -= skipped;
    bytes.remove_prefix(static_cast<std::size_t>(skipped));
    if (bytes.empty()) return;
    // Only bytes that are kept reset the count; a reply head or skipped bytes do not.
    failuresInARow_ = 0;
    bool ahead;
    {
        std::lock_guard lock(mutex_);
        cache_.append(fetch_->next, bytes.data(), bytes.size());
        fetch_->next += static_cast<std::int64_t>(bytes.size());
        // The reader takes what it waited for once it wakes; until then no
        // fetch may start for it again (after this one ends, say).
        if (wanted_ && cache_.runEnd(*wanted_) > *wanted_) wanted_.reset();
        cache_.trim(lastRead_, kHeldBytes);
        // Far enough ahead of the reader: stop until it comes closer.
        ahead = !wanted_ && fetch_->next - lastRead_ > kReadAheadBytes;
        wakeReaderLocked();
    }
    if (ahead) stopFetch();
    // Called with the mutex released, so the handler can call buffered(), which locks it.
    notifyChange();
}

void RemoteMediaResource::fetchFinished(std::uint64_t id) {
    if (!fetch_ || fetch_->id != id) return;
    fetch_.reset();
    pump();  // another part may be wanted
    notifyChange();
}

void RemoteMediaResource::fetchFailed(std::uint64_t id, const std::shared_ptr<NSError>& error, bool passing) {
    if (!fetch_ || fetch_->id != id) return;
    stopFetch();
    // The order matters: the count grows only for passing failures after a first good answer. Ten
    // in a row are retried, and the eleventh ends reading.
    if (!passing || !answeredOnce_ || ++failuresInARow_ > kMaximumRetries) {
        {
            std::lock_guard lock(mutex_);
            failLocked(error);
        }
        notifyChange();
        return;
    }
    std::weak_ptr<RemoteMediaResource> weakSelf = weak_from_this();
    retry_ = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + kRetryDelaySeconds, RunLoopMode::Common,
                                               [weakSelf] {
                                                   if (auto self = weakSelf.lock()) {
                                                       self->retry_ = nullptr;
                                                       // No offset is saved for the retry; pump() works it
                                                       // out from the reader's position at that moment.
                                                       self->pump();
                                                   }
                                               });
}

void RemoteMediaResource::failLocked(std::shared_ptr<NSError> error) {
    // The first failure is kept, and later ones only wake the reader.
    if (!failure_) failure_ = std::move(error);
    wakeReaderLocked();
}

void RemoteMediaResource::notifyChange() {
    if (changeHandler_) changeHandler_();
}
