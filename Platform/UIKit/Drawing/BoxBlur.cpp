#include "BoxBlur.h"
#include "BoxBlurLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Boxes wider than this are cut to it (they flatten any surface anyway);
// below it the reciprocal below is exact.
constexpr int kLargestBox = 4095;

// (sum + size / 2) / size without a division per sample: a multiply by the
// rounded-up 32-bit reciprocal is exact while 256 * size * size < 2^32.
class BoxAverage {
public:
    explicit BoxAverage(int size)
        : half_(static_cast<std::uint32_t>(size / 2)),
          reciprocal_(((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(size) - 1) / static_cast<std::uint64_t>(size)) {}
    std::uint8_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum + half_) * reciprocal_) >> 32);
    }

private:
    std::uint32_t half_;
    std::uint64_t reciprocal_;
};

// One box pass along each row of `Channels` interleaved samples per pixel,
// the window sliding left to right over a copy of the row padded with its
// end pixels (edges repeat their outermost pixel).
template <int Channels>
void blurRows(std::uint8_t* data, int width, int height, int stride, int size, std::vector<std::uint8_t>& row) {
    const int half = size / 2;
    const BoxAverage average(size);
    row.resize(static_cast<std::size_t>(width + 2 * half + 1) * Channels);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = data + static_cast<std::ptrdiff_t>(y) * stride;
        // The row with `half` copies of each end pixel on either side (and
        // one more at the right, read after the last output).
        std::uint8_t* padded = row.data();
        for (int i = 0; i < half; ++i) std::memcpy(padded + i * Channels, line, Channels);
        std::memcpy(padded + half * Channels, line, static_cast<std::size_t>(width) * Channels);
        for (int i = 0; i <= half; ++i) {
            std::memcpy(padded + (half + width + i) * Channels, line + (width - 1) * Channels, Channels);
        }
        std::uint32_t sum[Channels] = {};
        for (int i = 0; i < size; ++i) {
            for (int c = 0; c < Channels; ++c) sum[c] += padded[i * Channels + c];
        }
        const std::uint8_t* leaving = padded;
        const std::uint8_t* entering = padded + size * Channels;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < Channels; ++c) {
                line[x * Channels + c] = average(sum[c]);
                sum[c] += static_cast<std::uint32_t>(entering[c]) - leaving[c];
            }
            entering += Channels;
            leaving += Channels;
        }
    }
}

// One box pass down the columns, reading and writing whole rows in order:
// a running sum per byte of the row, fed by the row entering the window and
// drained by the row leaving it (read from a copy of the pass's input).
void blurColumns(std::uint8_t* data, int rowBytes, int height, int stride, int size, std::vector<std::uint8_t>& input,
                 std::vector<std::uint32_t>& sums) {
    const int half = size / 2;
    const BoxAverage average(size);
    input.resize(static_cast<std::size_t>(rowBytes) * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(input.data() + static_cast<std::size_t>(y) * rowBytes, data + static_cast<std::ptrdiff_t>(y) * stride,
                    rowBytes);
    }
    auto row = [&](int y) { return input.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * rowBytes; };
    sums.assign(rowBytes, 0);
    for (int y = -half; y <= half; ++y) {
        const std::uint8_t* in = row(y);
        for (int i = 0; i < rowBytes; ++i) sums[i] += in[i];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        const std::uint8_t* entering = row(y + half + 1);
        const std::uint8_t* leaving = row(y - half);
        for (int i = 0; i < rowBytes; ++i) {
            out[i] = average(sums[i]);
            sums[i] += static_cast<std::uint32_t>(entering[i]) - leaving[i];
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
    int size = std::min(boxSizeForRadius(radiusInPixels), kLargestBox);
    if (size == 0 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(surface);
    bool alphaOnly = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    int channels = alphaOnly ? 1 : 4;
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    if (!data || width == 0 || height == 0) return;
    if (!alphaOnly && BoxBlurLanes::blurThreeTimes(data, width, height, stride, size)) {
        cairo_surface_mark_dirty(surface);
        return;
    }
    thread_local std::vector<std::uint8_t> scratch;
    thread_local std::vector<std::uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        if (alphaOnly) blurRows<1>(data, width, height, stride, size, scratch);
        else blurRows<4>(data, width, height, stride, size, scratch);
        blurColumns(data, width * channels, height, stride, size, scratch, sums);
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace BoxBlur
