#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "BoxBlur.h"

namespace {

// The blur as plainly written: each line of samples (a row, or a column
// `stride` bytes apart) boxed on its own, dividing every sum. The blur
// under test must give exactly these bytes.
void referenceLine(std::uint8_t* line, int count, int step, int channels, int size) {
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(count) * channels);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) copy[i * channels + c] = line[i * step + c];
    }
    int half = size / 2;
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            for (int j = i - half; j <= i + half; ++j) sum += copy[std::clamp(j, 0, count - 1) * channels + c];
            line[i * step + c] = static_cast<std::uint8_t>((sum + size / 2) / size);
        }
    }
}

void referenceBlur(std::vector<std::uint8_t>& data, int width, int height, int stride, int channels, int size) {
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) referenceLine(data.data() + y * stride, width, channels, channels, size);
        for (int x = 0; x < width; ++x) referenceLine(data.data() + x * channels, height, stride, channels, size);
    }
}

struct BlurCase {
    cairo_format_t format;
    int width, height;
    double radius;
};

TEST(BoxBlurTest, GivesExactlyTheBytesOfThePlainBoxBlur) {
    std::mt19937 random(7);
    for (BlurCase blur : {BlurCase{CAIRO_FORMAT_ARGB32, 37, 23, 4}, BlurCase{CAIRO_FORMAT_ARGB32, 5, 40, 12},
                          BlurCase{CAIRO_FORMAT_ARGB32, 64, 3, 30}, BlurCase{CAIRO_FORMAT_ARGB32, 20, 7, 150},
                          BlurCase{CAIRO_FORMAT_A8, 29, 31, 6},
                          BlurCase{CAIRO_FORMAT_A8, 1, 9, 2}}) {
        cairo_surface_t* surface = cairo_image_surface_create(blur.format, blur.width, blur.height);
        int stride = cairo_image_surface_get_stride(surface);
        int channels = blur.format == CAIRO_FORMAT_A8 ? 1 : 4;
        std::uint8_t* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < blur.height; ++y) {
            for (int x = 0; x < blur.width * channels; ++x) data[y * stride + x] = static_cast<std::uint8_t>(random());
        }
        cairo_surface_mark_dirty(surface);
        std::vector<std::uint8_t> expected(data, data + stride * blur.height);
        referenceBlur(expected, blur.width, blur.height, stride, channels, BoxBlur::boxSizeForRadius(blur.radius));

        BoxBlur::blurSurface(surface, blur.radius);
        cairo_surface_flush(surface);
        for (int y = 0; y < blur.height; ++y) {
            ASSERT_EQ(std::memcmp(data + y * stride, expected.data() + y * stride, blur.width * channels), 0)
                << blur.width << " x " << blur.height << " radius " << blur.radius << ", row " << y;
        }
        cairo_surface_destroy(surface);
    }
}

}  // namespace
