#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "BoxBlur.h"
#include "BoxBlurLanes.h"
#include "BoxBlurWideLanes.h"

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

// Both widths of lanes give the plain blur's bytes, whichever the surface
// takes: heights that leave one to three rows over after groups of four,
// widths that leave bytes over after whole vectors.
TEST(BoxBlurTest, EachWidthOfLanesGivesThePlainBoxBlursBytes) {
    std::vector<BoxBlurLanes::Lanes> widths = {BoxBlurLanes::Lanes::Eight};
    if (BoxBlurWideLanes::available()) widths.push_back(BoxBlurLanes::Lanes::Widest);
    std::mt19937 random(11);
    for (auto lanes : widths) {
        for (auto [width, height, size] : {std::tuple{37, 23, 7}, std::tuple{5, 42, 23}, std::tuple{64, 3, 57},
                                           std::tuple{9, 1, 3}, std::tuple{130, 6, 255}}) {
            int stride = width * 4 + 12;
            std::vector<std::uint8_t> data(static_cast<std::size_t>(stride) * height);
            for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
            auto expected = data;
            referenceBlur(expected, width, height, stride, 4, size);
            ASSERT_TRUE(BoxBlurLanes::blurThreeTimes(data.data(), width, height, stride, size, lanes));
            for (int y = 0; y < height; ++y) {
                ASSERT_EQ(std::memcmp(data.data() + y * stride, expected.data() + y * stride, width * 4), 0)
                    << (lanes == BoxBlurLanes::Lanes::Eight ? "eight" : "widest") << " lanes, " << width << " x "
                    << height << " box " << size << ", row " << y;
            }
        }
    }
}

}  // namespace
