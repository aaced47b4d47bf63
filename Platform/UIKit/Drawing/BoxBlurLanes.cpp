#include "BoxBlurLanes.h"
#include "BoxBlurWideLanes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace BoxBlurLanes {

void padRow(const std::uint8_t* line, int width, int half, std::uint8_t* padded) {
    for (int i = 0; i < half; ++i) std::memcpy(padded + i * 4, line, 4);
    std::memcpy(padded + half * 4, line, static_cast<std::size_t>(width) * 4);
    for (int i = 0; i <= half; ++i) std::memcpy(padded + (half + width + i) * 4, line + (width - 1) * 4, 4);
}

void copyRowsPadded(const std::uint8_t* data, int rowBytes, int height, int stride, int paddedBytes,
                    std::vector<std::uint8_t>& rows) {
    rows.resize(static_cast<std::size_t>(paddedBytes) * height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* copy = rows.data() + static_cast<std::size_t>(y) * paddedBytes;
        std::memcpy(copy, data + static_cast<std::ptrdiff_t>(y) * stride, rowBytes);
        std::memset(copy + rowBytes, 0, paddedBytes - rowBytes);
    }
}

}  // namespace BoxBlurLanes

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// floor((sum + size / 2) / size) in each 16-bit lane: a multiply by the
// rounded-down 16-bit reciprocal gives the quotient or one less, and the
// remainder tells which.
class LaneAverage {
public:
    explicit LaneAverage(int size)
        : half_(_mm_set1_epi16(static_cast<short>(size / 2))),
          reciprocal_(_mm_set1_epi16(static_cast<short>(65536 / size))),
          size_(_mm_set1_epi16(static_cast<short>(size))),
          sizeLessOne_(_mm_set1_epi16(static_cast<short>(size - 1))) {}

    __m128i operator()(__m128i sums) const {
        __m128i x = _mm_add_epi16(sums, half_);  // below 2^16 for boxes of up to 255
        __m128i quotient = _mm_mulhi_epu16(x, reciprocal_);
        __m128i remainder = _mm_sub_epi16(x, _mm_mullo_epi16(quotient, size_));  // below 2 * size
        __m128i short1 = _mm_cmpgt_epi16(remainder, sizeLessOne_);  // -1 where one is missing
        return _mm_sub_epi16(quotient, short1);
    }

private:
    __m128i half_, reciprocal_, size_, sizeLessOne_;
};

// Two pixels, one from each row, as eight 16-bit lanes.
__m128i twoPixels(const std::uint8_t* first, const std::uint8_t* second) {
    std::int32_t a, b;
    std::memcpy(&a, first, 4);
    std::memcpy(&b, second, 4);
    return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, b, a), _mm_setzero_si128());
}

// One box pass along the rows, two rows at a time (one per half of the lanes).
void rowsPass(std::uint8_t* data, int width, int height, int stride, int size, std::vector<std::uint8_t>& pads) {
    const int half = size / 2;
    const LaneAverage average(size);
    const std::size_t paddedBytes = static_cast<std::size_t>(width + 2 * half + 1) * 4;
    pads.resize(2 * paddedBytes);
    std::uint8_t* first = pads.data();
    std::uint8_t* second = pads.data() + paddedBytes;
    for (int y = 0; y < height; y += 2) {
        std::uint8_t* line = data + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* next = y + 1 < height ? line + stride : nullptr;
        BoxBlurLanes::padRow(line, width, half, first);
        BoxBlurLanes::padRow(next ? next : line, width, half, second);
        __m128i sums = _mm_setzero_si128();
        for (int i = 0; i < size; ++i) sums = _mm_add_epi16(sums, twoPixels(first + i * 4, second + i * 4));
        for (int x = 0; x < width; ++x) {
            __m128i bytes = _mm_packus_epi16(average(sums), average(sums));
            std::int32_t a = _mm_cvtsi128_si32(bytes), b = _mm_cvtsi128_si32(_mm_srli_si128(bytes, 4));
            std::memcpy(line + x * 4, &a, 4);
            if (next) std::memcpy(next + x * 4, &b, 4);
            sums = _mm_add_epi16(sums, twoPixels(first + (x + size) * 4, second + (x + size) * 4));
            sums = _mm_sub_epi16(sums, twoPixels(first + x * 4, second + x * 4));
        }
    }
}

// One box pass down the columns, whole rows in order: a running sum per
// byte of the row, fed by the row entering the window and drained by the one
// leaving it (both read from a copy of the pass's input).
void columnsPass(std::uint8_t* data, int rowBytes, int height, int stride, int size, std::vector<std::uint8_t>& input,
                 std::vector<std::uint16_t>& sums) {
    const int half = size / 2;
    const LaneAverage average(size);
    const int lanesBytes = (rowBytes + 15) / 16 * 16;  // rows padded to whole vectors
    BoxBlurLanes::copyRowsPadded(data, rowBytes, height, stride, lanesBytes, input);
    auto row = [&](int y) { return input.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * lanesBytes; };
    sums.assign(lanesBytes, 0);
    const __m128i zero = _mm_setzero_si128();
    auto addRow = [&](const std::uint8_t* in, const std::uint8_t* out) {
        for (int i = 0; i < lanesBytes; i += 16) {
            __m128i entering = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            __m128i leaving = out ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)) : zero;
            auto* sum = reinterpret_cast<__m128i*>(sums.data() + i);
            __m128i low = _mm_loadu_si128(sum), high = _mm_loadu_si128(sum + 1);
            low = _mm_sub_epi16(_mm_add_epi16(low, _mm_unpacklo_epi8(entering, zero)), _mm_unpacklo_epi8(leaving, zero));
            high = _mm_sub_epi16(_mm_add_epi16(high, _mm_unpackhi_epi8(entering, zero)), _mm_unpackhi_epi8(leaving, zero));
            _mm_storeu_si128(sum, low);
            _mm_storeu_si128(sum + 1, high);
        }
    };
    for (int y = -half; y <= half; ++y) addRow(row(y), nullptr);
    alignas(16) std::uint8_t tail[16];
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int i = 0; i < lanesBytes; i += 16) {
            auto* sum = reinterpret_cast<const __m128i*>(sums.data() + i);
            __m128i bytes = _mm_packus_epi16(average(_mm_loadu_si128(sum)), average(_mm_loadu_si128(sum + 1)));
            if (i + 16 <= rowBytes) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(tail), bytes);
                std::memcpy(out + i, tail, rowBytes - i);
            }
        }
        addRow(row(y + half + 1), row(y - half));
    }
}

}  // namespace

namespace BoxBlurLanes {

bool blurThreeTimes(std::uint8_t* data, int width, int height, int stride, int size, Lanes lanes) {
    if (size > kLargestBox || size < 2) return false;  // a box of one: its reciprocal needs 17 bits
    if (lanes == Lanes::Widest && BoxBlurWideLanes::available()) {
        BoxBlurWideLanes::blurThreeTimes(data, width, height, stride, size);
        return true;
    }
    // Kept between blurs: a frame that blurs again reuses the memory.
    thread_local std::vector<std::uint8_t> scratch;
    thread_local std::vector<std::uint16_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        rowsPass(data, width, height, stride, size, scratch);
        columnsPass(data, width * 4, height, stride, size, scratch, sums);
    }
    return true;
}

}  // namespace BoxBlurLanes

#else

namespace BoxBlurLanes {

bool blurThreeTimes(std::uint8_t*, int, int, int, int, Lanes) {
    return false;
}

}  // namespace BoxBlurLanes

#endif
