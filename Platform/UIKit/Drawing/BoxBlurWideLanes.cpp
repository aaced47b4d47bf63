#include "BoxBlurWideLanes.h"
#include "BoxBlurLanes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Every function that touches the wide lanes is built for them; only
// blurThreeTimes calls them, once available() said yes.
#define WIDE __attribute__((target("avx2")))

namespace {
namespace wide {

// floor((sum + size / 2) / size) in each 16-bit lane, as BoxBlurLanes
// divides: a multiply by the rounded-down 16-bit reciprocal gives the
// quotient or one less, and the remainder tells which.
struct Divisor {
    __m256i half, reciprocal, size, sizeLessOne;
};

WIDE Divisor divisorFor(int size) {
    return {_mm256_set1_epi16(static_cast<short>(size / 2)), _mm256_set1_epi16(static_cast<short>(65536 / size)),
            _mm256_set1_epi16(static_cast<short>(size)), _mm256_set1_epi16(static_cast<short>(size - 1))};
}

WIDE inline __m256i average(const Divisor& d, __m256i sums) {
    __m256i x = _mm256_add_epi16(sums, d.half);  // below 2^16 for boxes of up to 255
    __m256i quotient = _mm256_mulhi_epu16(x, d.reciprocal);
    __m256i remainder = _mm256_sub_epi16(x, _mm256_mullo_epi16(quotient, d.size));  // below 2 * size
    return _mm256_sub_epi16(quotient, _mm256_cmpgt_epi16(remainder, d.sizeLessOne));
}

// Sixteen bytes as sixteen 16-bit lanes.
WIDE inline __m256i widened(const std::uint8_t* from) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// A 4 x 4 block of 32-bit pixels turned over: pixel j of `in[i]` becomes
// pixel i of `out[j]`.
inline void turnBlock(const std::uint8_t* const in[4], std::uint8_t* const out[4]) {
    auto load = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[i])); };
    __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
    __m128i low01 = _mm_unpacklo_epi32(r0, r1), high01 = _mm_unpackhi_epi32(r0, r1);
    __m128i low23 = _mm_unpacklo_epi32(r2, r3), high23 = _mm_unpackhi_epi32(r2, r3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[0]), _mm_unpacklo_epi64(low01, low23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[1]), _mm_unpackhi_epi64(low01, low23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[2]), _mm_unpacklo_epi64(high01, high23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[3]), _mm_unpackhi_epi64(high01, high23));
}

// Four rows of `count` pixels (a multiple of four) woven into one: pixel x
// of each row in turn, sixteen bytes per x.
void weave(const std::uint8_t* const rows[4], int count, std::uint8_t* woven) {
    for (int x = 0; x < count; x += 4) {
        const std::uint8_t* in[4] = {rows[0] + x * 4, rows[1] + x * 4, rows[2] + x * 4, rows[3] + x * 4};
        std::uint8_t* block = woven + x * 16;
        std::uint8_t* const out[4] = {block, block + 16, block + 32, block + 48};
        turnBlock(in, out);
    }
}

// The first `rows` of four woven rows back into `lines`, `width` pixels each.
void unweave(const std::uint8_t* woven, int width, int rows, std::uint8_t* const lines[4]) {
    alignas(16) std::uint8_t spare[4][16];
    for (int x = 0; x < width; x += 4) {
        const std::uint8_t* block = woven + x * 16;
        const std::uint8_t* const in[4] = {block, block + 16, block + 32, block + 48};
        bool whole = x + 4 <= width && rows == 4;
        std::uint8_t* const out[4] = {whole ? lines[0] + x * 4 : spare[0], whole ? lines[1] + x * 4 : spare[1],
                                      whole ? lines[2] + x * 4 : spare[2], whole ? lines[3] + x * 4 : spare[3]};
        turnBlock(in, out);
        if (whole) continue;
        int pixels = std::min(4, width - x);
        for (int i = 0; i < rows; ++i) std::memcpy(lines[i] + x * 4, spare[i], static_cast<std::size_t>(pixels) * 4);
    }
}

// One box pass along the rows, four rows at a time (one per quarter of the
// lanes) woven together; past the last row the last one stands in,
// unwritten.
WIDE void rowsPass(std::uint8_t* data, int width, int height, int stride, int size, std::vector<std::uint8_t>& pads) {
    const int half = size / 2;
    const Divisor divisor = divisorFor(size);
    // Padded rows, rounded up to whole groups of four pixels for weaving.
    const int paddedPixels = (width + 2 * half + 1 + 3) / 4 * 4;
    const std::size_t paddedBytes = static_cast<std::size_t>(paddedPixels) * 4;
    const std::size_t outBytes = static_cast<std::size_t>(width + 3) / 4 * 64;
    pads.resize(8 * paddedBytes + outBytes);
    std::uint8_t* woven = pads.data() + 4 * paddedBytes;
    std::uint8_t* out = woven + 4 * paddedBytes;
    for (int y = 0; y < height; y += 4) {
        std::uint8_t* lines[4];
        const std::uint8_t* padded[4];
        int rows = std::min(4, height - y);
        for (int i = 0; i < 4; ++i) {
            lines[i] = data + static_cast<std::ptrdiff_t>(y + std::min(i, rows - 1)) * stride;
            std::uint8_t* pad = pads.data() + i * paddedBytes;
            BoxBlurLanes::padRow(lines[i], width, half, pad);
            padded[i] = pad;
        }
        weave(padded, paddedPixels, woven);
        __m256i sums = _mm256_setzero_si256();
        for (int i = 0; i < size; ++i) sums = _mm256_add_epi16(sums, widened(woven + i * 16));
        for (int x = 0; x < width; ++x) {
            // The pack works within each half of the lanes: rows 0 and 1 in
            // the first quarter, 2 and 3 in the third.
            __m256i bytes = _mm256_packus_epi16(average(divisor, sums), average(divisor, sums));
            __m128i four = _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 16), four);
            sums = _mm256_add_epi16(sums, widened(woven + (x + size) * 16));
            sums = _mm256_sub_epi16(sums, widened(woven + x * 16));
        }
        unweave(out, width, rows, lines);
    }
}

// Adds each 32 bytes of the row entering the window to the running sums
// and takes those of the row leaving it (if any) away.
WIDE inline void addRow(std::uint16_t* sums, const std::uint8_t* entering, const std::uint8_t* leaving, int bytes) {
    for (int i = 0; i < bytes; i += 32) {
        auto* at = reinterpret_cast<__m256i*>(sums + i);
        __m256i low = _mm256_loadu_si256(at), high = _mm256_loadu_si256(at + 1);
        low = _mm256_add_epi16(low, widened(entering + i));
        high = _mm256_add_epi16(high, widened(entering + i + 16));
        if (leaving) {
            low = _mm256_sub_epi16(low, widened(leaving + i));
            high = _mm256_sub_epi16(high, widened(leaving + i + 16));
        }
        _mm256_storeu_si256(at, low);
        _mm256_storeu_si256(at + 1, high);
    }
}

// One box pass down the columns, whole rows in order: a running sum per
// byte of the row, fed by the row entering the window and drained by the
// one leaving it (both read from a copy of the pass's input).
WIDE void columnsPass(std::uint8_t* data, int rowBytes, int height, int stride, int size,
                      std::vector<std::uint8_t>& input, std::vector<std::uint16_t>& sums) {
    const int half = size / 2;
    const Divisor divisor = divisorFor(size);
    const int lanesBytes = (rowBytes + 31) / 32 * 32;  // rows padded to whole vectors
    BoxBlurLanes::copyRowsPadded(data, rowBytes, height, stride, lanesBytes, input);
    auto row = [&](int y) { return input.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * lanesBytes; };
    sums.assign(lanesBytes, 0);
    for (int y = -half; y <= half; ++y) addRow(sums.data(), row(y), nullptr, lanesBytes);
    alignas(32) std::uint8_t tail[32];
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int i = 0; i < lanesBytes; i += 32) {
            const auto* at = reinterpret_cast<const __m256i*>(sums.data() + i);
            __m256i packed = _mm256_packus_epi16(average(divisor, _mm256_loadu_si256(at)),
                                                 average(divisor, _mm256_loadu_si256(at + 1)));
            // The pack works within each half of the lanes: quarters 0, 2, 1, 3.
            __m256i bytes = _mm256_permute4x64_epi64(packed, 0xD8);
            if (i + 32 <= rowBytes) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
            } else {
                _mm256_store_si256(reinterpret_cast<__m256i*>(tail), bytes);
                std::memcpy(out + i, tail, rowBytes - i);
            }
        }
        addRow(sums.data(), row(y + half + 1), row(y - half), lanesBytes);
    }
}

}  // namespace wide
}  // namespace

namespace BoxBlurWideLanes {

bool available() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

void blurThreeTimes(std::uint8_t* data, int width, int height, int stride, int size) {
    // Kept between blurs: a frame that blurs again reuses the memory.
    thread_local std::vector<std::uint8_t> scratch;
    thread_local std::vector<std::uint16_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        wide::rowsPass(data, width, height, stride, size, scratch);
        wide::columnsPass(data, width * 4, height, stride, size, scratch, sums);
    }
}

}  // namespace BoxBlurWideLanes

#else

namespace BoxBlurWideLanes {

bool available() {
    return false;
}

void blurThreeTimes(std::uint8_t*, int, int, int, int) {}

}  // namespace BoxBlurWideLanes

#endif
