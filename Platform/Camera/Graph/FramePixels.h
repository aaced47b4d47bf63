#pragma once
// Direct access to the bytes of a frame's picture, and new pictures written
// in place from the graph's memory pool.
#include <cstdint>
#include <functional>

#include "CGImage.h"

struct FramePixels {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;

    const std::uint8_t* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * bytesPerRow; }
    const std::uint32_t* pixelRow(int y) const { return reinterpret_cast<const std::uint32_t*>(row(y)); }
};

// The picture's bytes (BGRA rows, premultiplied), valid while it lives.
FramePixels pixelsOf(const CGImage& image);

// A picture of `width` x `height` whose rows `write` fills (every pixel:
// the memory comes uncleared from the pool). Null for no size.
CGImagePtr makeFrameImage(int width, int height,
                          const std::function<void(std::uint8_t* pixels, int bytesPerRow)>& write);
