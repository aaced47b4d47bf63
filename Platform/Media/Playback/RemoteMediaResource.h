#pragma once
// A media file behind an http or https URL, fetched with ranged GET requests
// of the URL session (so certificates are verified and plain HTTP reaches
// only this device) while a demuxer reads it on a worker thread.
//
// The fetch follows the reader: it starts where the reader asks, runs at
// most kReadAheadBytes ahead of the last read, and starts again elsewhere
// after a seek. A fetch cut off after the server has answered once is tried
// again kRetryDelaySeconds later (on the run loop's clock, from where it
// stopped), up to kMaximumRetries times in a row without a byte; a refusal
// (a 4xx status, a failed first request) ends reading for good.
//
// The reader blocks until its bytes arrive. While it waits, its activity is
// idle, and the bytes' arrival makes it busy again before waking it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "ByteRangeCache.h"
#include "MediaByteSource.h"
#include "NSError.h"
#include "NSRunLoop.h"
#include "NSURL.h"
#include "WorkerActivity.h"

struct URLResponse;
class URLSessionStreamingTask;

class RemoteMediaResource : public std::enable_shared_from_this<RemoteMediaResource> {
public:
    static constexpr std::int64_t kReadAheadBytes = 16 << 20;
    static constexpr std::int64_t kHeldBytes = 24 << 20;  // all runs together, at most
    // A read this far past the fetch waits for it rather than starting another.
    static constexpr std::int64_t kJoinBytes = 256 << 10;
    static constexpr double kRetryDelaySeconds = 1;
    static constexpr int kMaximumRetries = 10;

    static std::shared_ptr<RemoteMediaResource> create(const NSURL& url);
    ~RemoteMediaResource();
    RemoteMediaResource(const RemoteMediaResource&) = delete;
    RemoteMediaResource& operator=(const RemoteMediaResource&) = delete;

    const NSURL& url() const { return url_; }
    // A byte source for the demuxer, reading through this resource.
    std::unique_ptr<MediaByteSource> makeSource();

    // The worker whose activity goes idle while it waits for bytes.
    void setReaderActivity(std::shared_ptr<WorkerActivity> activity);

    // Stops fetching; waiting and later reads fail with a cancelled error.
    // Any thread.
    void close();

    // What is at hand from the last read on, in bytes.
    struct Buffered {
        std::int64_t readPosition = 0;
        std::int64_t end = 0;  // of the held run from readPosition
        std::int64_t size = -1;  // the file's, -1 while unknown
        bool failed = false;  // reading has ended for good
    };
    Buffered buffered() const;
    // Main thread: runs when bytes arrive and when fetching ends for good.
    void setChangeHandler(std::function<void()> handler);

private:
    friend class RemoteByteSource;
    explicit RemoteMediaResource(const NSURL& url) : url_(url) {}

    // Reader side.
    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size);
    std::int64_t size();
    std::shared_ptr<NSError> failure() const;
    // Waits for a change with the reader's activity idle.
    void waitLocked(std::unique_lock<std::mutex>& lock);
    void wakeReaderLocked();
    // Asks the main run loop to look at the fetch (coalesced).
    void postPump();

    // Main thread: the fetch.
    void pump();
    void startFetch(std::int64_t offset);
    void stopFetch();
    void fetchResponded(std::uint64_t fetch, const URLResponse& response);
    void fetchReceived(std::uint64_t fetch, const std::string& chunk);
    void fetchFinished(std::uint64_t fetch);
    // `passing`: worth another try once the server has answered.
    void fetchFailed(std::uint64_t fetch, const std::shared_ptr<NSError>& error, bool passing);
    void failLocked(std::shared_ptr<NSError> error);
    void notifyChange();

    NSURL url_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    ByteRangeCache cache_;
    std::int64_t size_ = -1;
    bool sizeKnown_ = false;  // a reply head has said (or not said) the size
    std::int64_t lastRead_ = 0;
    std::optional<std::int64_t> wanted_;  // the reader waits for this byte
    std::shared_ptr<NSError> failure_;
    bool closed_ = false;
    std::shared_ptr<WorkerActivity> readerActivity_;
    bool readerWaiting_ = false;
    std::atomic<bool> pumpPosted_{false};

    // Main thread only.
    struct Fetch {
        std::uint64_t id = 0;
        std::shared_ptr<URLSessionStreamingTask> task;
        std::int64_t start = 0;
        std::int64_t next = 0;  // the offset of the next byte to arrive
        std::int64_t skip = 0;  // leading bytes of the reply before `start`
    };
    std::optional<Fetch> fetch_;
    std::uint64_t nextFetchId_ = 1;
    bool answeredOnce_ = false;
    int failuresInARow_ = 0;
    RunLoopTimerHandle retry_;
    std::function<void()> changeHandler_;
};
