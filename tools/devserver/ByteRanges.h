#pragma once
// What a "Range" request header asks of a body of a known size, as the
// local server answers it for media: one range of bytes ("bytes=0-99",
// "bytes=100-", "bytes=-500"), clamped to the body; a range that starts at
// or beyond the end cannot be served. A header in another unit, with
// several ranges or that does not parse is ignored (the whole body), as
// HTTP allows.
#include <cstdint>
#include <string>
#include <string_view>

struct ByteRangeAnswer {
    enum class Kind { Whole, Partial, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;  // Partial: the first byte served
    std::uint64_t length = 0;  // Partial: how many bytes; Whole: the size

    // "bytes 0-99/1000" for a partial reply, "bytes */1000" for one that
    // cannot be served; empty for the whole body.
    std::string contentRange(std::uint64_t size) const;
};

namespace ByteRanges {

// `header`: the Range header's value (empty: none was sent).
ByteRangeAnswer answer(std::string_view header, std::uint64_t size);

}  // namespace ByteRanges
