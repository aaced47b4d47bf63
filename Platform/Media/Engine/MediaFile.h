#pragma once
// An opened media file: the demuxer over a byte source, with the file's
// facts checked against the limits. Stills, and later playback, read
// packets from it and decode them with MediaDecoder.
//
// Not thread-safe: one thread uses a file at a time.
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "FFmpeg.h"
#include "MediaByteSource.h"
#include "MediaFacts.h"
#include "MediaLimits.h"
#include "NSError.h"

class MediaFile {
public:
    // Opens and probes the source. Null with an error for anything that is
    // not a readable video or audio file within the limits (or the source's
    // own error when it broke off). Safe on any bytes.
    static std::unique_ptr<MediaFile> open(std::unique_ptr<MediaByteSource> source, const MediaLimits& limits,
                                           std::shared_ptr<NSError>* error);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    const MediaFacts& facts() const { return facts_; }
    const MediaLimits& limits() const { return limits_; }
    const AVStream& stream(int index) const { return *context_->streams[index]; }

    // Only the packets of these streams are read from now on.
    void selectStreams(const std::vector<int>& streamIndexes);

    enum class ReadStatus { Packet, End, Truncated, Failed };
    // The next packet of a selected stream. Failed (with an error) on a read
    // error or past the deadline. At the end of the data (a damaged tail
    // included): End, or Truncated (with an error saying where) when the
    // packets read stop short of the end the selected tracks declare; what
    // was read counts either way.
    ReadStatus readPacket(AVPacket* packet, std::shared_ptr<NSError>* error);
    // Data that stops this much before the declared end still counts as whole.
    static constexpr double kEndSlackSeconds = 0.5;
    // Moves to the key frame at or before `seconds` of a stream.
    bool seekToKeyFrameBefore(int streamIndex, double seconds);
    // The key frames of a stream by the container's index, as presentation
    // times in seconds, ascending; empty when the container has no index.
    const std::vector<double>& keyFrameTimes(int streamIndex);
    // Where each packet of a stream lies in the file by the container's
    // index: its decode time and the byte after it, in time order; empty
    // when the container has no index.
    struct PacketPlacement {
        double seconds = 0;
        std::int64_t endByte = 0;
    };
    std::vector<PacketPlacement> packetPlacements(int streamIndex);

    // Reads past this real time fail; work that takes too long ends with an
    // error rather than holding its thread.
    void setDeadlineAfter(double seconds);
    // No deadline (playback reads as long as it plays).
    void clearDeadline();
    bool deadlinePassed() const;
    // The error for work stopped by the deadline.
    std::shared_ptr<NSError> stoppedError() const;

private:
    MediaFile() = default;
    bool readFacts(std::shared_ptr<NSError>* error);
    // End, or Truncated when the data read stops short of the declared end.
    ReadStatus endOfData(std::shared_ptr<NSError>* error) const;
    static int readBytes(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence);
    static int interruptCheck(void* opaque);

    std::unique_ptr<MediaByteSource> source_;
    std::int64_t position_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
    MediaLimits limits_;
    MediaFacts facts_;
    std::vector<std::vector<double>> keyFrameTimes_;
    std::vector<bool> keyFrameTimesRead_;
    // The latest end of a packet read so far (seconds on the file's timeline).
    double dataEndSeconds_ = -std::numeric_limits<double>::infinity();
    std::chrono::steady_clock::time_point deadline_;
};
