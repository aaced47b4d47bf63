#pragma once
// The box passes of BoxBlur for 32-bit pixels, eight 16-bit lanes at a time
// (SSE2): the same arithmetic, the same bytes, several times faster. For
// boxes of up to 255 samples, whose sums fit 16 bits.
#include <cstdint>
#include <vector>

namespace BoxBlurLanes {

inline constexpr int kLargestBox = 255;

// Copies a row of `width` pixels to `padded` with `half` copies of its
// first pixel before it and `half + 1` of its last after it (the last read
// once a sliding window has passed the end).
void padRow(const std::uint8_t* line, int width, int half, std::uint8_t* padded);

// Copies `height` rows of `rowBytes` bytes into `rows`, each padded with
// zeros to `paddedBytes` (whole vectors): the input a pass down the columns
// reads while it writes the surface.
void copyRowsPadded(const std::uint8_t* data, int rowBytes, int height, int stride, int paddedBytes,
                    std::vector<std::uint8_t>& rows);

// Eight lanes, or sixteen where the processor has them (BoxBlurWideLanes).
enum class Lanes { Eight, Widest };

// Three passes along the rows and down the columns of an ARGB32 surface's
// pixels, in place. False, with nothing done, where the lanes do not serve
// (no SSE2, or a larger box): the caller then blurs sample by sample.
bool blurThreeTimes(std::uint8_t* data, int width, int height, int stride, int size, Lanes lanes = Lanes::Widest);

}  // namespace BoxBlurLanes
