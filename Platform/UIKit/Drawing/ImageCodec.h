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
// The picture with only its header read now and its pixels decoded when
// first drawn (CGImage::createDecodedWhenDrawn); for pictures of the app's
// own bundle. Null where the header is unreadable or too large.
CGImagePtr decodeWhenDrawn(std::vector<std::uint8_t> data);
// The picture decoded for a place of `width` x `height` pixels: at the
// smallest size, keeping its shape, that still covers the place (what
// aspect fill shows; fit and stretch need no more), never larger than the
// file's own. A JPEG decodes straight at a reduced scale; every kind is then
// resampled once (good filter) to that size. Null where decode() is null.
CGImagePtr decodeToCover(const std::vector<std::uint8_t>& data, int width, int height);
// The size decodeToCover gives a picture of `source` pixels.
CGSize coveringSize(CGSize source, int width, int height);
// Reads only the header: the pixel size, without decoding the pixels.
std::optional<CGSize> pixelSize(const std::vector<std::uint8_t>& data);

std::vector<std::uint8_t> encodePNG(const CGImage& image);
// Quality 0...1 (clamped); alpha is dropped, transparent parts come out black.
std::vector<std::uint8_t> encodeJPEG(const CGImage& image, double quality);

}  // namespace ImageCodec
