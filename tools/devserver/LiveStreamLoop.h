#pragma once
// A clip played on and on as one live MPEG-TS stream: the clip's packets
// are copied (no re-encoding) into a transport stream, and each new pass
// carries the timestamps on from where the last one ended, so a player
// sees one stream whose time only grows. The stream's bytes are taken in
// pieces, each up to a moment of stream time.
//
// One thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVIOContext;

class LiveStreamLoop {
public:
    // Null (with the reason) when the clip cannot be read or muxed.
    static std::unique_ptr<LiveStreamLoop> open(const std::string& clipPath, std::string* error);
    ~LiveStreamLoop();
    LiveStreamLoop(const LiveStreamLoop&) = delete;
    LiveStreamLoop& operator=(const LiveStreamLoop&) = delete;

    // Appends to `bytes` the stream up to `seconds` of stream time; false
    // when the clip stops reading.
    bool produceUntil(double seconds, std::string& bytes);
    // Stream time written so far.
    double producedSeconds() const { return producedSeconds_; }
    // Passes of the clip begun.
    int passes() const { return passes_; }

private:
    LiveStreamLoop() = default;
    bool startNextPass();
    static int writeBytes(void* opaque, std::uint8_t* buffer, int size);

    AVFormatContext* input_ = nullptr;
    AVFormatContext* output_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::string* sink_ = nullptr;
    std::string pendingHeader_;  // the stream's start, sent with the first piece
    std::vector<int> outputIndex_;          // by input stream; -1 for a stream left out
    std::vector<std::int64_t> lastDts_;      // by output stream, in its time base
    std::int64_t passOffset_ = 0;            // microseconds added to this pass
    std::int64_t passEnd_ = 0;               // microseconds: where this pass's packets end
    double producedSeconds_ = 0;
    int passes_ = 0;
};
