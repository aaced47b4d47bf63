#pragma once
// A live stream behind an http or https URL: one GET with no range whose
// body never ends while the stream is on air, read once from front to back
// by a demuxer on a worker thread. Nothing can be fetched again, so there
// is no seeking and no retry: when the body ends or the connection drops,
// the reader takes what had arrived and then fails with the reason
// (AVErrorStreamEnded, or the network's error).
//
// Bytes wait here until the reader takes them, at most kHeldBytes: a
// reader that falls that far behind (a paused player) loses the oldest,
// and the demuxer picks the stream up again at the next packet.
//
// The reader blocks until bytes arrive. While it waits, its activity is
// idle, and the bytes' arrival makes it busy again before waking it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "MediaByteSource.h"
#include "NSError.h"
#include "NSURL.h"
#include "WorkerActivity.h"

struct URLResponse;
class URLSessionStreamingTask;

class LiveStreamResource : public std::enable_shared_from_this<LiveStreamResource> {
public:
    static constexpr std::int64_t kHeldBytes = 8 << 20;
    // A stream silent this long (monotonic clock) has failed.
    static constexpr double kSilenceSeconds = 15;

    static std::shared_ptr<LiveStreamResource> create(const NSURL& url);
    ~LiveStreamResource();
    LiveStreamResource(const LiveStreamResource&) = delete;
    LiveStreamResource& operator=(const LiveStreamResource&) = delete;

    const NSURL& url() const { return url_; }
    // The byte source for the demuxer (one reader); the GET starts on the
    // main queue.
    std::unique_ptr<MediaByteSource> makeSource();
    // The worker whose activity goes idle while it waits for bytes.
    void setReaderActivity(std::shared_ptr<WorkerActivity> activity);
    // Stops the GET; waiting and later reads fail with a cancelled error.
    // Any thread.
    void close();

    // Bytes arrived and not yet read, and whether the stream has stopped.
    struct Buffered {
        std::int64_t heldBytes = 0;
        std::int64_t receivedBytes = 0;
        bool stopped = false;
    };
    Buffered buffered() const;
    // Main thread: runs when bytes arrive and when the stream stops.
    void setChangeHandler(std::function<void()> handler);

private:
    friend class LiveByteSource;
    explicit LiveStreamResource(const NSURL& url) : url_(url) {}

    // Reader side: the next bytes of the stream.
    std::int64_t read(std::uint8_t* buffer, std::int64_t size);
    std::shared_ptr<NSError> failure() const;

    // Main thread.
    void start();
    void responded(const URLResponse& response);
    void received(const std::string& chunk);
    void stopped(std::shared_ptr<NSError> reason);
    void notifyChange();

    NSURL url_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> chunks_;
    std::size_t frontRead_ = 0;  // bytes of chunks_.front() already read
    std::int64_t heldBytes_ = 0;
    std::int64_t receivedBytes_ = 0;
    std::shared_ptr<NSError> stop_;  // why no more bytes come
    bool closed_ = false;
    std::shared_ptr<WorkerActivity> readerActivity_;
    bool readerWaiting_ = false;
    std::atomic<bool> started_{false};

    // Main thread only.
    std::shared_ptr<URLSessionStreamingTask> task_;
    std::function<void()> changeHandler_;
};
