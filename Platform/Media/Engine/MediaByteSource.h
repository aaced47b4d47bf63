#pragma once
// Where a media file's bytes come from: a local file, bytes in memory
// (tests, fuzzing), a remote file fetched as it is read, or a live stream. The demuxer reads only through this, never through the
// decoding library's own protocols, so a file cannot make it open anything
// else (other files, network addresses).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NSError.h"

class MediaByteSource {
public:
    virtual ~MediaByteSource() = default;

    // Copies up to `size` bytes at `offset` into `buffer`: the count, 0 at
    // the end, -1 on a read error. Called from one thread at a time.
    virtual std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) = 0;
    // The total length in bytes; -1 while unknown.
    virtual std::int64_t size() const = 0;
    // For messages: the path or URL, or "memory".
    virtual std::string name() const = 0;
    // Why reading failed (a network error), for the reader's own error;
    // null when the source has nothing to say.
    virtual std::shared_ptr<NSError> readError() const { return nullptr; }
    // A live stream: read once from front to back (no seeking, no size),
    // and only as MPEG-TS.
    virtual bool isLiveStream() const { return false; }

    // Null with an error when the file cannot be opened for reading.
    static std::unique_ptr<MediaByteSource> openFile(const std::string& path, std::shared_ptr<NSError>* error);
    static std::unique_ptr<MediaByteSource> fromBytes(std::vector<std::uint8_t> bytes);
    static std::unique_ptr<MediaByteSource> fromBytes(const std::uint8_t* data, std::size_t size);
    // Bytes in memory read as a live stream would be (tests, fuzzing, benchmarks).
    static std::unique_ptr<MediaByteSource> liveFromBytes(std::vector<std::uint8_t> bytes);
};
