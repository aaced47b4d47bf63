#pragma once
// Which part of a video row a list asks it to redraw from the record after
// a failed request: a four-character code, the first character in the
// highest byte.
#include <cstdint>

constexpr int64_t ZUVFourCharCode(const char (&code)[5]) {
    return (int64_t{static_cast<unsigned char>(code[0])} << 24) | (int64_t{static_cast<unsigned char>(code[1])} << 16) |
           (int64_t{static_cast<unsigned char>(code[2])} << 8) | int64_t{static_cast<unsigned char>(code[3])};
}

enum ZUVStatusShowType : int64_t {
    ZUVStatusShowTypeCare = ZUVFourCharCode("care"),  // the follow and followed buttons
    ZUVStatusShowTypeLike = ZUVFourCharCode("like"),  // the like button
    ZUVStatusShowTypeLove = ZUVFourCharCode("love"),  // the favour toggle
};
