#pragma once
// The two steps around a blur done at half resolution, on ARGB32
// premultiplied pixels: halving a block of pixels (each 2 x 2 averaged) and
// laying the blurred half back at full size under a tint, in one pass.
// Eight 16-bit lanes at a time where SSE2 is there, the same bytes without.
#include <cstdint>

namespace HalfScalePixels {

// Writes ceil(width / 2) x ceil(height / 2) pixels to `to`, each the
// rounded average of a 2 x 2 block of `from` (an odd last row or column
// counts twice).
void halve(const std::uint8_t* from, int fromStride, int width, int height, std::uint8_t* to, int toStride);

// Writes `width` x `height` pixels to `to` (width up to twice `fromWidth`,
// height up to twice `fromHeight`): `from` scaled up twice with bilinear
// weights (pixel centres, edges repeated), then `tint` (premultiplied
// ARGB) laid over it.
void doubleUnderTint(const std::uint8_t* from, int fromStride, int fromWidth, int fromHeight, std::uint8_t* to,
                     int toStride, int width, int height, std::uint32_t tint);

}  // namespace HalfScalePixels
