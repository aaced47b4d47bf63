#include "BeautyKernel.h"

#include <algorithm>
#include <cmath>

namespace {

// 40 * green - ring sum lies within +-40 * 255.
constexpr int kHighPassRange = (BeautyKernel::kWeightSum - BeautyKernel::kCentreWeight) * 255;
constexpr int kPowerSteps = 65536;
constexpr float kPowerScale = kPowerSteps - 1;
// The luminance table: 299 r + 587 g + 114 b (at most 255000) in steps of 4.
constexpr int kLumShift = 2;
constexpr int kLumSteps = (255000 >> kLumShift) + 1;

double hardLight(double x) {
    return x <= 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
}

double highPassOf(double difference) {
    double h = difference + 0.5;
    for (int round = 0; round < 5; ++round) h = hardLight(h);
    return h;
}

// 0..1, with anything that is not a number taken as 0.
template <class T>
T unit(T value) {
    return value > 0 ? (value < 1 ? value : T(1)) : T(0);
}

// A level exponent is never negative (0 ^ negative has no value).
double exponentOf(float value) {
    return value > 0 ? value : 0;
}

std::uint32_t opaquePixel(double red, double green, double blue) {
    auto level = [](double v) { return static_cast<std::uint32_t>(std::lround(unit(v) * 255)); };
    return 0xFF000000u | level(red) << 16 | level(green) << 8 | level(blue);
}

template <class T>
T mix(T x, T y, T t) {
    return x * (1 - t) + y * t;
}

// The colour maths after the high pass and the mask strength, as the
// reference does it (blendRow does the same over rows). `s` is the
// smoothed colour after its power.
template <class T>
void blendChannels(const T c[3], const T s[3], T a, T softAmount, T saturationAmount, T brightness, T out[3]) {
    T r[3];
    for (int i = 0; i < 3; ++i) {
        T screen = 1 - (1 - s[i]) * (1 - c[i]);
        T lighten = std::max(s[i], c[i]);
        T softLight = 2 * c[i] * s[i] + c[i] * c[i] - 2 * c[i] * c[i] * s[i];
        T v = mix(c[i], screen, a);
        v = mix(v, lighten, a);
        r[i] = mix(v, softLight, softAmount);
    }
    T sat[3] = {
        T(1.1102) * r[0] - T(0.0598) * r[1] - T(0.061) * r[2],
        T(-0.0774) * r[0] + T(1.0826) * r[1] - T(0.1186) * r[2],
        T(-0.0228) * r[0] - T(0.0228) * r[1] + T(1.1772) * r[2],
    };
    for (int i = 0; i < 3; ++i) out[i] = mix(r[i], sat[i], saturationAmount) + brightness;
}

// The ring's weighted sum of green levels over a row, every tap of a pixel
// at once so the sums stay in registers, each weight's taps added before
// it multiplies. `offsets` are the taps' places from the pixel's own, by
// weight: the ring's 12 of weight 1, then its 8 of 2, then its 4 of 3.
void ringSums(const std::uint8_t* __restrict green, const std::ptrdiff_t* __restrict offsets, int width,
              std::uint16_t* __restrict ring) {
    std::ptrdiff_t o[24];
    for (int t = 0; t < 24; ++t) o[t] = offsets[t];
    for (int x = 0; x < width; ++x) {
        std::uint16_t one = 0, two = 0, three = 0;
        for (int t = 0; t < 12; ++t) one = static_cast<std::uint16_t>(one + green[o[t] + x]);
        for (int t = 12; t < 20; ++t) two = static_cast<std::uint16_t>(two + green[o[t] + x]);
        for (int t = 20; t < 24; ++t) three = static_cast<std::uint16_t>(three + green[o[t] + x]);
        ring[x] = static_cast<std::uint16_t>(one + 2 * two + 3 * three);
    }
}

// The green levels of a row of pixels.
void greenOf(const std::uint32_t* __restrict pixels, int width, std::uint8_t* __restrict green) {
    for (int x = 0; x < width; ++x) green[x] = static_cast<std::uint8_t>(pixels[x] >> 8);
}

// The per-frame constants of the colour maths after the smoothing: the
// soft-light amount, and the saturation boost mixed in by its amount, then
// scaled to levels with the brightness offset and the rounding's half
// folded in, so a pixel's level is one product of a row by the colour.
struct Finish {
    float softAmount;
    float rows[3][4];  // level = rows[i][0] r + rows[i][1] g + rows[i][2] b + rows[i][3]

    Finish(float soft, float saturationAmount, float brightness) : softAmount(soft) {
        const float saturation[3][3] = {
            {1.1102f, -0.0598f, -0.061f},
            {-0.0774f, 1.0826f, -0.1186f},
            {-0.0228f, -0.0228f, 1.1772f},
        };
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                rows[i][j] = 255.0f * ((i == j ? 1 - saturationAmount : 0.0f) + saturationAmount * saturation[i][j]);
            rows[i][3] = 255.0f * brightness + 0.5f;
        }
    }
};

// Both comparisons are always made, so a row of clamps runs as vector max
// and min instructions (with the finite, non-trapping floating-point
// options this file is built with; see Viedo/CMakeLists.txt).
inline float clamped(float value, float low, float high) {
    float raised = value > low ? value : low;
    return raised < high ? raised : high;
}

// blendChannels over a row of separate channels in single precision,
// rearranged to fewer operations: screen - c = s (1 - c), and the soft
// light 2cs + c^2 - 2c^2 s = c (c + 2 s (1 - c)).
void blendRow(const float* __restrict cr, const float* __restrict cg, const float* __restrict cb,
              const float* __restrict sr, const float* __restrict sg, const float* __restrict sb,
              const float* __restrict mask, int width, const Finish& finish, std::uint32_t* __restrict out) {
    const float soft = finish.softAmount;
    float m[3][4];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = finish.rows[i][j];
    for (int x = 0; x < width; ++x) {
        const float a = mask[x];
        auto channel = [&](float c, float s) {
            float screenRise = s * (1 - c);
            float v = c + a * screenRise;
            float lighten = s > c ? s : c;
            v += a * (lighten - v);
            float softLight = c * (c + 2 * screenRise);
            return v + soft * (softLight - v);
        };
        const float r = channel(cr[x], sr[x]), g = channel(cg[x], sg[x]), b = channel(cb[x], sb[x]);
        auto level = [&](const float* row) {
            float value = clamped(row[0] * r + row[1] * g + row[2] * b + row[3], 0.5f, 255.5f);
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        };
        out[x] = 0xFF000000u | level(m[0]) << 16 | level(m[1]) << 8 | level(m[2]);
    }
}

// The colour of each pixel as floats, the high pass's table index
// (40 * green - ring sum, offset) and the luminance's (299 r + 587 g +
// 114 b, a quarter of it: whole numbers below 2^24, so single precision
// holds them exactly).
void unpackRow(const std::uint32_t* __restrict pixels, const std::uint16_t* __restrict ring, int width,
               float* __restrict cr, float* __restrict cg, float* __restrict cb, std::int32_t* __restrict highIndex,
               std::int32_t* __restrict lumIndex) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = pixels[x];
        std::int32_t green = (p >> 8) & 0xFF;
        float red = static_cast<float>(static_cast<std::int32_t>((p >> 16) & 0xFF));
        float greenLevel = static_cast<float>(green);
        float blue = static_cast<float>(static_cast<std::int32_t>(p & 0xFF));
        cr[x] = red * (1 / 255.0f);
        cg[x] = greenLevel * (1 / 255.0f);
        cb[x] = blue * (1 / 255.0f);
        highIndex[x] = (BeautyKernel::kWeightSum - BeautyKernel::kCentreWeight) * green - ring[x] + kHighPassRange;
        lumIndex[x] = static_cast<std::int32_t>((299.0f * red + 587.0f * greenLevel + 114.0f * blue) *
                                                (1.0f / (1 << kLumShift)));
    }
}

// The smoothed colour before its power (0..1), as table indexes.
void smoothingIndexes(const float* __restrict cr, const float* __restrict cg, const float* __restrict cb,
                      const float* __restrict high, const float* __restrict mask, int width,
                      std::int32_t* __restrict indexR, std::int32_t* __restrict indexG,
                      std::int32_t* __restrict indexB) {
    for (int x = 0; x < width; ++x) {
        float h = high[x], strength = mask[x] * 0.1f;
        auto index = [&](float c) {
            float s = (c + (c - h) * strength) * kPowerScale + 0.5f;
            return static_cast<std::int32_t>(clamped(s, 0.5f, kPowerScale + 0.5f));
        };
        indexR[x] = index(cr[x]);
        indexG[x] = index(cg[x]);
        indexB[x] = index(cb[x]);
    }
}

int clampStep(int step) {
    return std::clamp(step, 0, 16);
}

}  // namespace

const std::array<BeautyKernel::Tap, 24>& BeautyKernel::ringTaps() {
    static const std::array<Tap, 24> taps{{
        {0, -10, 1}, {0, 10, 1}, {-10, 0, 1}, {10, 0, 1}, {5, -8, 1}, {5, 8, 1},
        {-5, 8, 1}, {-5, -8, 1}, {8, -5, 1}, {8, 5, 1}, {-8, 5, 1}, {-8, -5, 1},
        {0, -6, 2}, {0, 6, 2}, {6, 0, 2}, {-6, 0, 2}, {-4, -4, 2}, {-4, 4, 2},
        {4, -4, 2}, {4, 4, 2}, {-2, -2, 3}, {-2, 2, 3}, {2, -2, 3}, {2, 2, 3},
    }};
    return taps;
}

void BeautyKernel::prepareTables(float maskExponent, float smoothingExponent) {
    if (highPass_.empty()) {
        highPass_.resize(2 * kHighPassRange + 1);
        for (int n = -kHighPassRange; n <= kHighPassRange; ++n)
            highPass_[n + kHighPassRange] = static_cast<float>(highPassOf(n / double(kWeightSum * 255)));
    }
    auto fill = [](std::vector<float>& table, float& made, float exponent) {
        // x ^ exponent at x = i / (kPowerSteps - 1).
        if (made == exponent && !table.empty()) return;
        table.resize(kPowerSteps);
        for (int i = 0; i < kPowerSteps; ++i)
            table[i] = static_cast<float>(std::pow(i / double(kPowerScale), exponentOf(exponent)));
        made = exponent;
    };
    fill(smoothingPower_, smoothingExponent_, smoothingExponent);
    if (maskExponent_ != maskExponent || maskPower_.empty()) {
        maskPower_.resize(kLumSteps);
        for (int i = 0; i < kLumSteps; ++i) {
            // The middle of the keys the entry stands for.
            double lum = i == 0 ? 0.0 : std::min(1.0, ((i << kLumShift) + 1.5) / 255000.0);
            maskPower_[i] = static_cast<float>(std::pow(lum, exponentOf(maskExponent)));
        }
        maskExponent_ = maskExponent;
    }
}

void BeautyKernel::padGreen(const FramePixels& input, int padX, int padY) {
    greenStride_ = input.width + 2 * padX;
    green_.resize(static_cast<std::size_t>(greenStride_) * (input.height + 2 * padY));
    auto rowOf = [&](int y) { return green_.data() + static_cast<std::size_t>(y) * greenStride_; };
    for (int y = 0; y < input.height; ++y) {
        const std::uint32_t* source = input.pixelRow(y);
        std::uint8_t* row = rowOf(y + padY);
        std::fill(row, row + padX, static_cast<std::uint8_t>(source[0] >> 8));
        greenOf(source, input.width, row + padX);
        std::fill(row + padX + input.width, row + greenStride_, static_cast<std::uint8_t>(source[input.width - 1] >> 8));
    }
    // The rows above and below repeat the edge rows.
    for (int y = 0; y < padY; ++y) {
        std::copy_n(rowOf(padY), greenStride_, rowOf(y));
        std::copy_n(rowOf(padY + input.height - 1), greenStride_, rowOf(padY + input.height + y));
    }
}

void BeautyKernel::render(const FramePixels& input, std::uint8_t* output, int bytesPerRow, const Uniforms& u) {
    if (input.width <= 0 || input.height <= 0) return;
    prepareTables(u.params[0], u.params[1]);
    int stepX = clampStep(u.stepX), stepY = clampStep(u.stepY);
    int padX = 10 * stepX, padY = 10 * stepY;
    padGreen(input, padX, padY);

    const int width = input.width;
    ringSum_.resize(width);
    // Per row: the colour, the high pass, the mask strength and the
    // smoothed colour after its power, each as a run of floats.
    rowFloats_.resize(static_cast<std::size_t>(width) * 9);
    float* cr = rowFloats_.data();
    float* cg = cr + width;
    float* cb = cg + width;
    float* mask = cb + width;
    float* high = mask + width;
    float* sr = high + width;
    float* sg = sr + width;
    float* sb = sg + width;
    rowIndexes_.resize(static_cast<std::size_t>(width) * 5);
    std::int32_t* highIndex = rowIndexes_.data();
    std::int32_t* lumIndex = highIndex + width;
    std::int32_t* indexR = lumIndex + width;
    std::int32_t* indexG = indexR + width;
    std::int32_t* indexB = indexG + width;
    // The taps' places from the centre pixel, by weight (see ringSums).
    std::ptrdiff_t offsets[24];
    int placed = 0;
    for (int weight = 1; weight <= 3; ++weight)
        for (const Tap& tap : ringTaps())
            if (tap.weight == weight)
                offsets[placed++] = static_cast<std::ptrdiff_t>(tap.dy) * stepY * greenStride_ + tap.dx * stepX;
    const Finish finish(u.params[2], u.params[3], u.brightness);

    for (int y = 0; y < input.height; ++y) {
        // The ring's weighted green levels: at most 40 * 255, so 16 bits hold them.
        std::uint16_t* ring = ringSum_.data();
        const std::uint8_t* centre =
            green_.data() + static_cast<std::size_t>(y + padY) * greenStride_ + padX;
        ringSums(centre, offsets, width, ring);

        // Lookups apart from arithmetic, so the arithmetic runs on several
        // pixels at once (there is no vector load from a table in the
        // x86-64 baseline).
        unpackRow(input.pixelRow(y), ring, width, cr, cg, cb, highIndex, lumIndex);
        for (int x = 0; x < width; ++x) {
            high[x] = highPass_[highIndex[x]];
            mask[x] = maskPower_[lumIndex[x]];
        }
        smoothingIndexes(cr, cg, cb, high, mask, width, indexR, indexG, indexB);
        for (int x = 0; x < width; ++x) {
            sr[x] = smoothingPower_[indexR[x]];
            sg[x] = smoothingPower_[indexG[x]];
            sb[x] = smoothingPower_[indexB[x]];
        }
        blendRow(cr, cg, cb, sr, sg, sb, mask, width, finish,
                 reinterpret_cast<std::uint32_t*>(output + static_cast<std::ptrdiff_t>(y) * bytesPerRow));
    }
}

void BeautyKernel::renderReference(const FramePixels& input, std::uint8_t* output, int bytesPerRow,
                                   const Uniforms& u) {
    int stepX = clampStep(u.stepX), stepY = clampStep(u.stepY);
    auto component = [&](int x, int y, int shift) {
        x = std::clamp(x, 0, input.width - 1);
        y = std::clamp(y, 0, input.height - 1);
        return ((input.pixelRow(y)[x] >> shift) & 0xFF) / 255.0;
    };
    for (int y = 0; y < input.height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(output + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
        for (int x = 0; x < input.width; ++x) {
            double c[3] = {component(x, y, 16), component(x, y, 8), component(x, y, 0)};
            double blurred = kCentreWeight * c[1];
            for (const Tap& tap : ringTaps()) blurred += tap.weight * component(x + tap.dx * stepX, y + tap.dy * stepY, 8);
            blurred /= kWeightSum;
            double h = highPassOf(c[1] - blurred);
            double lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            double a = std::pow(lum, exponentOf(u.params[0]));
            double s[3];
            for (int i = 0; i < 3; ++i) s[i] = std::pow(unit(c[i] + (c[i] - h) * a * 0.1), exponentOf(u.params[1]));
            double r[3];
            blendChannels<double>(c, s, a, u.params[2], u.params[3], u.brightness, r);
            out[x] = opaquePixel(r[0], r[1], r[2]);
        }
    }
}
