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

// The colour maths after the high pass and the mask strength, in T
// (float for the fast form, double for the reference). `s` is the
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

// ring += weight * source, over a row (the two never overlap).
void addWeighted(std::uint16_t* __restrict ring, const std::uint8_t* __restrict source, std::uint16_t weight, int width) {
    for (int x = 0; x < width; ++x) ring[x] = static_cast<std::uint16_t>(ring[x] + weight * source[x]);
}

// The colour maths of blendChannels over a row of separate channels, so
// the compiler can run it on several pixels at once.
void blendRow(const float* __restrict cr, const float* __restrict cg, const float* __restrict cb,
              const float* __restrict sr, const float* __restrict sg, const float* __restrict sb,
              const float* __restrict mask, int width, float softAmount, float saturationAmount, float brightness,
              std::uint32_t* __restrict out) {
    for (int x = 0; x < width; ++x) {
        float a = mask[x];
        auto channel = [&](float c, float s) {
            float screen = 1 - (1 - s) * (1 - c);
            float lighten = s > c ? s : c;
            float softLight = 2 * c * s + c * c - 2 * c * c * s;
            float v = c * (1 - a) + screen * a;
            v = v * (1 - a) + lighten * a;
            return v * (1 - softAmount) + softLight * softAmount;
        };
        float r = channel(cr[x], sr[x]), g = channel(cg[x], sg[x]), b = channel(cb[x], sb[x]);
        float satR = 1.1102f * r - 0.0598f * g - 0.061f * b;
        float satG = -0.0774f * r + 1.0826f * g - 0.1186f * b;
        float satB = -0.0228f * r - 0.0228f * g + 1.1772f * b;
        auto level = [&](float v, float sat) {
            float result = v * (1 - saturationAmount) + sat * saturationAmount + brightness;
            result = result > 0 ? (result < 1 ? result : 1.0f) : 0.0f;
            return static_cast<std::uint32_t>(result * 255.0f + 0.5f);
        };
        out[x] = 0xFF000000u | level(r, satR) << 16 | level(g, satG) << 8 | level(b, satB);
    }
}

// The colour of each pixel as floats, the high pass's table index
// (40 * green - ring sum, offset) and the luminance's (299 r + 587 g +
// 114 b, a quarter of it).
void unpackRow(const std::uint32_t* __restrict pixels, const std::uint16_t* __restrict ring, int width,
               float* __restrict cr, float* __restrict cg, float* __restrict cb, std::int32_t* __restrict highIndex,
               std::int32_t* __restrict lumIndex) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = pixels[x];
        std::int32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        cr[x] = red * (1 / 255.0f);
        cg[x] = green * (1 / 255.0f);
        cb[x] = blue * (1 / 255.0f);
        highIndex[x] = (BeautyKernel::kWeightSum - BeautyKernel::kCentreWeight) * green - ring[x] + kHighPassRange;
        lumIndex[x] = (299 * red + 587 * green + 114 * blue) >> kLumShift;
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
            float s = c + (c - h) * strength;
            s = s > 0 ? (s < 1 ? s : 1.0f) : 0.0f;
            return static_cast<std::int32_t>(s * kPowerScale + 0.5f);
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
    for (int y = 0; y < input.height + 2 * padY; ++y) {
        const std::uint32_t* source = input.pixelRow(std::clamp(y - padY, 0, input.height - 1));
        std::uint8_t* row = green_.data() + static_cast<std::size_t>(y) * greenStride_;
        for (int x = 0; x < padX; ++x) row[x] = static_cast<std::uint8_t>(source[0] >> 8);
        for (int x = 0; x < input.width; ++x) row[padX + x] = static_cast<std::uint8_t>(source[x] >> 8);
        for (int x = 0; x < padX; ++x)
            row[padX + input.width + x] = static_cast<std::uint8_t>(source[input.width - 1] >> 8);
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
    const float softAmount = u.params[2], saturationAmount = u.params[3], brightness = u.brightness;

    for (int y = 0; y < input.height; ++y) {
        // The ring's weighted green levels: at most 40 * 255, so 16 bits hold them.
        std::uint16_t* ring = ringSum_.data();
        std::fill(ring, ring + width, std::uint16_t{0});
        for (const Tap& tap : ringTaps()) {
            const std::uint8_t* source = green_.data() +
                                         static_cast<std::size_t>(y + padY + tap.dy * stepY) * greenStride_ + padX +
                                         tap.dx * stepX;
            addWeighted(ring, source, static_cast<std::uint16_t>(tap.weight), width);
        }

        // Lookups apart from arithmetic, so the arithmetic runs on several
        // pixels at once.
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
        blendRow(cr, cg, cb, sr, sg, sb, mask, width, softAmount, saturationAmount, brightness,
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
