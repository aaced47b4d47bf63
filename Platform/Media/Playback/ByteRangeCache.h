#pragma once
// The bytes of a remote file that have arrived, as separate runs of
// consecutive bytes (a file is fetched from where it is read, so a seek
// leaves a hole behind). Bytes already held win over a second copy.
// Not thread-safe: its owner locks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class ByteRangeCache {
public:
    // Copies up to `size` held bytes starting at `offset`: the count, 0
    // when the byte at `offset` is not held.
    std::int64_t copy(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) const;
    void append(std::int64_t offset, const char* data, std::size_t size);
    // Where the run holding `offset` ends (`offset` when it is not held).
    std::int64_t runEnd(std::int64_t offset) const;
    // Once more than `limit` bytes are held: drops what lies before
    // `keepFrom`, then whole runs farthest after it until within the limit.
    void trim(std::int64_t keepFrom, std::int64_t limit);
    std::int64_t byteCount() const { return byteCount_; }

private:
    // The run holding `offset`, or end().
    std::map<std::int64_t, std::string>::const_iterator runHolding(std::int64_t offset) const;

    std::map<std::int64_t, std::string> runs_;  // by first offset; never touching or overlapping
    std::int64_t byteCount_ = 0;
};
