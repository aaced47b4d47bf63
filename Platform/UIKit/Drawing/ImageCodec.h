#pragma once
// PNG and JPEG (and whatever else stb reads: GIF's first frame, BMP) to and
// from bitmaps. Bytes from outside never crash us: a bad file gives null.
#include <cstdint>
#include <optional>
#include <vector>

#include "CGImage.h"

namespace ImageCodec {

// Pictures with more pixels than this are not decoded (about 200 MB of bitmap).
inline constexpr double kMaximumPixels = 50e6;

CGImagePtr decode(const std::vector<std::uint8_t>& data);
// Reads only the header: the pixel size, without decoding the pixels.
std::optional<CGSize> pixelSize(const std::vector<std::uint8_t>& data);

std::vector<std::uint8_t> encodePNG(const CGImage& image);
// Quality 0...1 (clamped); alpha is dropped, transparent parts come out black.
std::vector<std::uint8_t> encodeJPEG(const CGImage& image, double quality);

}  // namespace ImageCodec
