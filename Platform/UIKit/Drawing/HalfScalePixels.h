#pragma once
// The steps around a blur done at half resolution, on ARGB32 premultiplied
// pixels: halving a block of pixels (each 2 x 2 averaged), tinting the
// blurred half, and doubling it back to full size. Eight 16-bit lanes at a
// time where SSE2 is there, the same bytes without.
#include <cstdint>

namespace HalfScalePixels {

// Writes ceil(width / 2) x ceil(height / 2) pixels to `to`, each the
// rounded average of a 2 x 2 block of `from` (an odd last row or column
// counts twice).
void halve(const std::uint8_t* from, int fromStride, int width, int height, std::uint8_t* to, int toStride);

// A window of pixels of the doubled picture: columns x0 up to x1, rows y0
// up to y1 (within twice the half's size).
struct Window {
    int x0, y0, x1, y1;
};

// Lays `tint` (premultiplied ARGB) over the pixels, in place.
void layTint(std::uint8_t* pixels, int stride, int width, int height, std::uint32_t tint);

// Writes the window's pixels to `to` (pixel (x0, y0) first): `from`, of
// `fromWidth` x `fromHeight` pixels, scaled up twice with bilinear weights
// (pixel centres, edges repeated).
void doubleUp(const std::uint8_t* from, int fromStride, int fromWidth, int fromHeight, Window window, std::uint8_t* to,
              int toStride);

}  // namespace HalfScalePixels
