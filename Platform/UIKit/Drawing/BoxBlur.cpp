#include "BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// One pass of a box of `size` (odd) along a line of `count` samples of
// `channels` bytes each, `step` bytes apart.
void blurLine(std::uint8_t* line, int count, int step, int channels, int size, std::vector<std::uint8_t>& scratch) {
    int half = size / 2;
    scratch.resize(static_cast<std::size_t>(count) * channels);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) scratch[i * channels + c] = line[i * step + c];
    }
    for (int c = 0; c < channels; ++c) {
        auto sample = [&](int i) { return static_cast<int>(scratch[std::clamp(i, 0, count - 1) * channels + c]); };
        int sum = 0;
        for (int i = -half; i <= half; ++i) sum += sample(i);
        for (int i = 0; i < count; ++i) {
            line[i * step + c] = static_cast<std::uint8_t>((sum + size / 2) / size);
            sum += sample(i + half + 1) - sample(i - half);
        }
    }
}

}  // namespace

namespace BoxBlur {

int boxSizeForRadius(double radius) {
    if (radius <= 0) return 0;
    int size = static_cast<int>(std::floor(radius * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
    if (size < 2) return 0;
    return size | 1;
}

void blurSurface(cairo_surface_t* surface, double radiusInPixels) {
    int size = boxSizeForRadius(radiusInPixels);
    if (size == 0 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(surface);
    int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    if (!data || width == 0 || height == 0) return;
    std::vector<std::uint8_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) blurLine(data + y * stride, width, channels, channels, size, scratch);
        for (int x = 0; x < width; ++x) blurLine(data + x * channels, height, stride, channels, size, scratch);
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace BoxBlur
