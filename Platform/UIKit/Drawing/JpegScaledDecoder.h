#pragma once
// JPEG pictures decoded at a reduced scale straight from their compressed
// data (libjpeg scales in the DCT: a picture shown at half its size costs a
// fraction of a full decode and a quarter of the memory).
#include <cstddef>
#include <cstdint>

#include "CGImage.h"

namespace JpegScaledDecoder {

// Whether the bytes start like a JPEG file.
bool isJpeg(const std::uint8_t* data, std::size_t size);

// The picture at the smallest of libjpeg's scales (n/8, n = 1...8) whose
// pixels still cover `minWidth` x `minHeight`; null when the bytes are no
// JPEG libjpeg can read as colour, or the picture has more than
// `maximumPixels`. A file cut short decodes as far as its data goes.
CGImagePtr decode(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight, double maximumPixels);

}  // namespace JpegScaledDecoder
