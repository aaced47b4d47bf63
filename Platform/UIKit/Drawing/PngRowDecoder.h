#pragma once
// Large PNG pictures decoded by libpng row by row straight into the image's
// own pixels. stb decodes a whole picture into buffers of its own (the
// inflated data, grown by doubling, then the pixels, then the pixels with
// alpha added) before the image copies them: for a screen-sized picture
// that is several times its size in fresh memory, every page of it a
// fault. The pixels are the same either way; libpng's set-up costs more
// than stb's for an icon, so small pictures stay with stb.
#include <cstddef>
#include <cstdint>

#include "CGImage.h"

namespace PngRowDecoder {

// Pictures with fewer pixels than this are left to stb.
inline constexpr double kSmallestPixels = 256 * 256;

// Whether the bytes start with PNG's signature.
bool isPng(const std::uint8_t* data, std::size_t size);

// The picture of an 8-bit, non-interlaced PNG without a palette, its alpha
// premultiplied as every decoder's is; null for anything else, and for a
// file libpng finds damaged (stb, more lenient, may still read those).
CGImagePtr decode(const std::uint8_t* data, std::size_t size);

}  // namespace PngRowDecoder
