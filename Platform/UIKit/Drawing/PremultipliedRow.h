#pragma once
// Decoded rows to Cairo's premultiplied native ARGB32, one row at a time.
#include <cstdint>

// Straight-alpha RGBA pixels: each component times alpha / 255, rounded.

inline void premultiplyRGBARow(const std::uint8_t* in, std::uint32_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4) {
        std::uint32_t a = in[3];
        if (a == 255) {  // most pixels of most pictures: nothing to multiply
            out[x] = 0xFF000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
            continue;
        }
        if (a == 0) {  // the clear margins of icons: every component multiplies to 0
            out[x] = 0;
            continue;
        }
        std::uint32_t r = (in[0] * a + 127) / 255;
        std::uint32_t g = (in[1] * a + 127) / 255;
        std::uint32_t b = (in[2] * a + 127) / 255;
        out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// RGB pixels, opaque, to Cairo's native ARGB32.
inline void opaqueRGBRow(const std::uint8_t* in, std::uint32_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
}
