/*
 * Shrinks, tints and enlarges 32-bit pixels with integer arithmetic. Each step has an SSE2 loop
 * that takes whole groups of pixels and a scalar loop that finishes the row from the same x, so no
 * load or store runs past the row's pixels. Enlarging works in two passes per output row:
 * verticalSums blends two source rows into 16-bit sums, and doubledRow blends those sideways.
 * Rounding waits for the second pass, so it happens once.
 */
#include "HalfScalePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PremultipliedOver.h"

namespace {

// The average of four 32-bit pixels, each of their bytes rounded, two
// bytes at a time in 16-bit lanes.
inline std::uint32_t averageOfFour(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Alternate bytes get 16 bits each, so sums cannot carry into a neighbour: four times 255 plus
    // 2 is 1022. The added 2 rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 >> 2 gives 2.
    constexpr std::uint32_t kLanes = 0x00FF00FF;
    std::uint32_t low = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + 0x00020002;
    std::uint32_t high = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + 0x00020002;
    // The shift moves the upper lane's lowest bits into the top of the lower lane; the mask
    // removes them.
    return ((low >> 2) & kLanes) | (((high >> 2) & kLanes) << 8);
}

// Copying with memcpy keeps the read valid whatever the row's alignment.
std::uint32_t pixelAt(const std::uint8_t* row, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return pixel;
}

// One pixel of the doubled row: sixteenths summed from the row's vertical
// sums `sums` (16-bit, four per pixel, one repeated edge pixel each side).
std::uint32_t doubledPixel(const std::uint16_t* sums, int x) {
    // A doubled pixel lies a quarter of a source pixel from its nearer centre, hence weights 3 and
    // 1. For x = 5 the centre is source pixel 2 and the side is pixel 3; for x = 4 the side is
    // pixel 1. The extra 1 in the index steps over the repeated edge pixel.
    int i = x / 2;
    const std::uint16_t* centre = sums + (i + 1) * 4;
    const std::uint16_t* side = x % 2 == 0 ? centre - 4 : centre + 4;
    std::uint32_t pixel = 0;
    // The vertical weights already total 4, so the full total is 16. The largest value, 16 * 255 +
    // 8 = 4088, shifts down to 255 and stays within its byte.
    for (int c = 0; c < 4; ++c) pixel |= ((3u * centre[c] + side[c] + 8) >> 4) << (8 * c);
    return pixel;
}

#if defined(__SSE2__)

// Four 2 x 2 blocks (eight pixels of each row) averaged into four pixels.
inline __m128i averageFourBlocks(const std::uint8_t* top, const std::uint8_t* bottom) {
    const __m128i zero = _mm_setzero_si128();
    auto pairs = [&](__m128i upper, __m128i lower) {
        __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
        __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
        // Folds the second column's sums onto the first; only the low four lanes are used
        // afterwards.
        first = _mm_add_epi16(first, _mm_srli_si128(first, 8));
        second = _mm_add_epi16(second, _mm_srli_si128(second, 8));
        __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_set1_epi16(2));
        return _mm_srli_epi16(sums, 2);
    };
    __m128i left = pairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom)));
    __m128i right = pairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16)));
    return _mm_packus_epi16(left, right);
}

#endif

// The vertical sums of one doubled row: three times the nearer half row
// plus the farther, four 16-bit sums per pixel, with the end pixels'
// sums repeated once beyond each end.
void verticalSums(const std::uint8_t* nearer, const std::uint8_t* farther, int width, std::uint16_t* sums) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nearer + x * 4));
        __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(farther + x * 4));
        __m128i nLow = _mm_unpacklo_epi8(n, zero), nHigh = _mm_unpackhi_epi8(n, zero);
        __m128i low = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(nLow, 1), nLow), _mm_unpacklo_epi8(f, zero));
        __m128i high = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(nHigh, 1), nHigh), _mm_unpackhi_epi8(f, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + (x + 1) * 4), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + (x + 3) * 4), high);
    }
#endif
    for (int i = x * 4; i < width * 4; ++i) sums[4 + i] = static_cast<std::uint16_t>(3 * nearer[i] + farther[i]);
    // With the edge sums repeated, the outermost doubled pixels need no special case: 3v + v gives
    // the edge value back. This needs a width of at least 1.
    std::memcpy(sums, sums + 4, 4 * sizeof(std::uint16_t));
    std::memcpy(sums + (width + 1) * 4, sums + width * 4, 4 * sizeof(std::uint16_t));
}

// Columns x0 up to x1 of one doubled row, from its vertical sums; `out`
// takes column x0.
void doubledRow(const std::uint16_t* sums, int x0, int x1, std::uint8_t* out) {
    int x = x0;
    auto one = [&] {
        std::uint32_t pixel = doubledPixel(sums, x);
        std::memcpy(out + (x - x0) * 4, &pixel, 4);
        ++x;
    };
#if defined(__SSE2__)
    // The vector loop writes pairs sharing one centre, which begin at even columns, so an odd
    // start is taken singly.
    if (x % 2 != 0 && x < x1) one();
    const __m128i eight = _mm_set1_epi16(8);
    // Four pixels out from two sums in (x even): the even ones lean left,
    // the odd ones right.
    for (; x + 4 <= x1; x += 4) {
        const std::uint16_t* centre = sums + (x / 2 + 1) * 4;
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre));
        __m128i thrice = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(c, 1), c), eight);
        __m128i even = _mm_add_epi16(thrice, _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre - 4)));
        __m128i odd = _mm_add_epi16(thrice, _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + 4)));
        even = _mm_srli_epi16(even, 4);
        odd = _mm_srli_epi16(odd, 4);
        // The even results hold columns x and x + 2, the odd ones x + 1 and x + 3; interleaving by
        // whole pixels restores their order.
        __m128i bytes = _mm_packus_epi16(_mm_unpacklo_epi64(even, odd), _mm_unpackhi_epi64(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0) * 4), bytes);
    }
#endif
    while (x < x1) one();
}

}  // namespace

namespace HalfScalePixels {

void halve(const std::uint8_t* from, int fromStride, int width, int height, std::uint8_t* to, int toStride) {
    // For a width of 5 this gives three output pixels but only two full pairs; column 4 is handled
    // after the loops.
    int halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
    int pairs = width / 2;
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint8_t* top = from + static_cast<std::ptrdiff_t>(2 * y) * fromStride;
        // An odd last row serves as its own lower neighbour, which also avoids reading below the
        // picture.
        const std::uint8_t* bottom = from + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, height - 1)) * fromStride;
        std::uint8_t* out = to + static_cast<std::ptrdiff_t>(y) * toStride;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= pairs; x += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), averageFourBlocks(top + x * 8, bottom + x * 8));
        }
#endif
        for (; x < pairs; ++x) {
            std::uint32_t pixel = averageOfFour(pixelAt(top, 2 * x), pixelAt(top, 2 * x + 1), pixelAt(bottom, 2 * x),
                                                pixelAt(bottom, 2 * x + 1));
            std::memcpy(out + x * 4, &pixel, 4);
        }
        if (pairs < halfWidth) {
            std::uint32_t a = pixelAt(top, width - 1), b = pixelAt(bottom, width - 1);
            std::uint32_t pixel = averageOfFour(a, a, b, b);
            std::memcpy(out + pairs * 4, &pixel, 4);
        }
    }
}

void layTint(std::uint8_t* pixels, int stride, int width, int height, std::uint32_t tint) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        // The share of the old pixel that stays, out of 255, is what the tint's alpha leaves.
        const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - (tint >> 24)));
        const __m128i tintLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
        auto under = [&](__m128i lanes) {
            // Divides by 255 with rounding and without overflowing 16 bits. With 200 and keep 127,
            // t is 25528; adding t >> 8, which is 99, gives 25627, and the final shift gives 100.
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, keep), half);
            return _mm_add_epi16(tintLanes, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
        };
        for (; x + 4 <= width; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + x * 4);
            __m128i four = _mm_loadu_si128(at);
            __m128i low = under(_mm_unpacklo_epi8(four, zero)), high = under(_mm_unpackhi_epi8(four, zero));
            _mm_storeu_si128(at, _mm_packus_epi16(low, high));
        }
#endif
        for (; x < width; ++x) {
            std::uint32_t pixel = premultipliedOver(tint, pixelAt(row, x));
            std::memcpy(row + x * 4, &pixel, 4);
        }
    }
}

void doubleUp(const std::uint8_t* from, int fromStride, int fromWidth, int fromHeight, Window window, std::uint8_t* to,
              int toStride) {
    // The row clamp below needs at least one source row.
    if (fromWidth <= 0 || fromHeight <= 0) return;
    int x0 = std::max(window.x0, 0), x1 = std::min(window.x1, 2 * fromWidth);
    int y0 = std::max(window.y0, 0), y1 = std::min(window.y1, 2 * fromHeight);
    if (x1 <= x0 || y1 <= y0) return;
    // After clipping, the output still lands at its place in the window: a window starting at
    // column -2 skips two pixels. Whatever lies outside the doubled picture is left untouched in
    // the target.
    to += static_cast<std::ptrdiff_t>(y0 - window.y0) * toStride + static_cast<std::ptrdiff_t>(x0 - window.x0) * 4;
    // Kept between calls: a blur laid again each frame allocates nothing.
    thread_local std::vector<std::uint16_t> sums;
    sums.resize(static_cast<std::size_t>(fromWidth + 2) * 4 + 8);
    auto row = [&](int y) { return from + static_cast<std::ptrdiff_t>(std::clamp(y, 0, fromHeight - 1)) * fromStride; };
    for (int y = y0; y < y1; ++y) {
        // Row 5 takes source row 2 as nearer and 3 as farther; row 4 takes 2 and 1. Row 0 asks for
        // -1, which clamps to 0.
        int nearer = y / 2;
        int farther = y % 2 == 0 ? nearer - 1 : nearer + 1;
        verticalSums(row(nearer), row(farther), fromWidth, sums.data());
        doubledRow(sums.data(), x0, x1, to + static_cast<std::ptrdiff_t>(y - y0) * toStride);
    }
}

}  // namespace HalfScalePixels
