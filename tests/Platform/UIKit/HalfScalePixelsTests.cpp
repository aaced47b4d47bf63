/*
 * Checks the pixel routines of HalfScalePixels against independent references: a plain loop for
 * the 2 x 2 average, and Cairo's own drawing for doubling and tinting. Each test makes repeatable
 * random premultiplied pixels, runs the routine on them and compares bytes. Halving has to match
 * exactly, while the comparisons with Cairo allow a difference of one per byte. Some buffers are
 * prefilled with 0xAB so that bytes left unwritten or written out of bounds show up.
 */
#include <gtest/gtest.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "HalfScalePixels.h"

namespace {

// Random premultiplied pixels: no colour byte above its alpha.
std::vector<std::uint8_t> randomPixels(int width, int height, int stride, unsigned seed) {
    // A fixed seed yields the same sequence on every run, so a failing size can be reproduced.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + y * stride + x * 4;
            // About half the pixels are forced opaque; the others take any alpha from 0 to 255.
            p[3] = static_cast<std::uint8_t>(random() % 2 ? 255 : random() % 256);
            // The alpha must be chosen first because it bounds the colours. The + 1 lets a colour
            // equal its alpha and keeps the modulus from being zero when alpha is 0.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(random() % (p[3] + 1));
        }
    }
    return pixels;
}

// Compares only the width * 4 bytes of pixels in each row, so the two images may have different
// strides and row padding does not count.
int largestDifference(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int strideA, int strideB) {
    int largest = 0;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * 4; ++i) largest = std::max(largest, std::abs(a[y * strideA + i] - b[y * strideB + i]));
    return largest;
}

struct Size {
    int width, height;
};

// Sizes that reach the lanes' tails: narrower than a vector, odd, and one
// wide enough for whole vectors with a rest.
const Size kSizes[] = {{1, 1}, {2, 3}, {7, 5}, {16, 4}, {37, 11}, {750, 9}};

TEST(HalfScalePixelsTest, HalvingAveragesEachBlockAndRepeatsAnOddEdge) {
    for (Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        // Eight spare bytes per row make the stride differ from the row's width, so a routine that
        // confuses the two reads the wrong pixels.
        int stride = size.width * 4 + 8;
        auto from = randomPixels(size.width, size.height, stride, size.width * 31 + size.height);
        // Rounded up, so an odd edge still gets a pixel: 7 x 5 halves to 4 x 3.
        int halfWidth = (size.width + 1) / 2, halfHeight = (size.height + 1) / 2;
        std::vector<std::uint8_t> halved(static_cast<std::size_t>(halfWidth) * halfHeight * 4, 0xAB);
        HalfScalePixels::halve(from.data(), stride, size.width, size.height, halved.data(), halfWidth * 4);
        for (int y = 0; y < halfHeight; ++y) {
            for (int x = 0; x < halfWidth; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    // The clamp repeats the last column or row. At width 7, x = 3 would read
                    // columns 6 and 7 and reads 6 twice instead.
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += from[std::min(2 * y + dy, size.height - 1) * stride +
                                        std::min(2 * x + dx, size.width - 1) * 4 + c];
                    // Adding 2 rounds to nearest with halves going up: a sum of 5 gives 1, a sum
                    // of 6 gives 2.
                    ASSERT_EQ(halved[(y * halfWidth + x) * 4 + c], (sum + 2) / 4) << x << ", " << y << " channel " << c;
                }
            }
        }
    }
}

// Cairo's drawing of the steps the half-resolution blur stands for.
cairo_surface_t* smoothlyScaledUpTwice(cairo_surface_t* half, int width, int height) {
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(scaled);
    // The scale must be set before the source, because Cairo fixes a pattern to the coordinates in
    // force when it is set. Column 1 of the result then samples the half at 0.75, which mixes
    // pixels 0 and 1 as 3 to 1.
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, half, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Samples past the edge repeat the edge pixel; otherwise the border would blend with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scaled);
    // The caller owns the surface and must destroy it.
    return scaled;
}

// Takes the gray level without alpha multiplied in, as Cairo expects, and flushes so the result
// can be read from the surface's memory.
void fillOver(cairo_surface_t* surface, double white, double alpha) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, white, white, white, alpha);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

// Doubling lays the pixels Cairo's smooth scale lays; a window of it,
// starting on an odd column and row, the same pixels there and nothing
// beyond.
TEST(HalfScalePixelsTest, DoublingMatchesASmoothScaleAndAWindowOfItMatchesThatPart) {
    for (Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.width);
        auto half = randomPixels(size.width, size.height, stride, size.width * 7 + size.height);
        // An odd box: a pixel short of twice the half.
        int width = 2 * size.width - (size.width % 2), height = 2 * size.height - 1;
        // The surface draws straight from half's memory without copying it, so the vector has to
        // outlive the surface.
        cairo_surface_t* source =
            cairo_image_surface_create_for_data(half.data(), CAIRO_FORMAT_ARGB32, size.width, size.height, stride);
        cairo_surface_t* expected = smoothlyScaledUpTwice(source, width, height);
        std::vector<std::uint8_t> doubled(static_cast<std::size_t>(width) * height * 4);
        HalfScalePixels::doubleUp(half.data(), stride, size.width, size.height, {0, 0, width, height}, doubled.data(),
                                  width * 4);
        EXPECT_LE(largestDifference(doubled.data(), cairo_image_surface_get_data(expected), width, height, width * 4,
                                    cairo_image_surface_get_stride(expected)),
                  1);
        if (width > 2 && height > 2) {
            // Starts at pixel (1, 1) and stops a column short of the right edge; x1 is exclusive.
            // For a half of 7 x 5 the full box is 13 x 9 and the window 11 x 8.
            HalfScalePixels::Window window{1, 1, width - 1, height};
            int windowWidth = window.x1 - window.x0;
            // One column and one row larger than the window, to leave a guard beside it.
            std::vector<std::uint8_t> part(static_cast<std::size_t>(windowWidth + 1) * height * 4, 0xAB);
            HalfScalePixels::doubleUp(half.data(), stride, size.width, size.height, window, part.data(),
                                      (windowWidth + 1) * 4);
            // The offset of one row and one pixel lines the full result up with the window's first
            // pixel.
            EXPECT_EQ(largestDifference(part.data(), doubled.data() + width * 4 + 4, windowWidth, height - 1,
                                        (windowWidth + 1) * 4, width * 4),
                      0);
            // The guard pixel after each row must keep its fill.
            for (int y = 0; y < height; ++y) EXPECT_EQ(part[(y * (windowWidth + 1) + windowWidth) * 4], 0xAB);
        }
        cairo_surface_destroy(expected);
        cairo_surface_destroy(source);
    }
}

// The tint lays the pixels Cairo's fill of the colour over them lays.
TEST(HalfScalePixelsTest, ATintMatchesTheColourFilledOver) {
    struct Tint {
        double white, alpha;
    };
    for (Tint tint : {Tint{0, 0}, Tint{0.97, 0.82}, Tint{0.11, 0.73}, Tint{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "white " << tint.white << " at " << tint.alpha);
        const int width = 37, height = 5;
        int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
        auto pixels = randomPixels(width, height, stride, 5);
        // Copied before either tint is applied, so both start from the same pixels.
        auto filled = pixels;
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(filled.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
        fillOver(surface, tint.white, tint.alpha);
        cairo_surface_destroy(surface);
        auto byte = [](double value) { return static_cast<std::uint32_t>(std::lround(value * 255)); };
        // The routine takes a premultiplied colour: white 0.97 at alpha 0.82 gives gray 203 and
        // alpha 209, packed as 0xD1CBCBCB. The bytes are unsigned because an alpha above 127
        // shifted by 24 does not fit a signed int.
        std::uint32_t gray = byte(tint.white * tint.alpha);
        HalfScalePixels::layTint(pixels.data(), stride, width, height, byte(tint.alpha) << 24 | gray << 16 | gray << 8 | gray);
        EXPECT_LE(largestDifference(pixels.data(), filled.data(), width, height, stride, stride), 1);
    }
}

}  // namespace
