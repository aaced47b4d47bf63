#include "BeautyKernel.h"

#include <algorithm>
#include <cmath>

namespace {

// 40 * green - ring sum lies within +-40 * 255.
constexpr int kHighPassRange = (BeautyKernel::kWeightSum - BeautyKernel::kCentreWeight) * 255;
constexpr int kPowerSteps = 65536;
constexpr float kPowerScale = kPowerSteps - 1;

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
        if (made == exponent && !table.empty()) return;
        table.resize(kPowerSteps);
        for (int i = 0; i < kPowerSteps; ++i)
            table[i] = static_cast<float>(std::pow(i / double(kPowerScale), exponentOf(exponent)));
        made = exponent;
    };
    fill(maskPower_, maskExponent_, maskExponent);
    fill(smoothingPower_, smoothingExponent_, smoothingExponent);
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
    rowFloats_.resize(static_cast<std::size_t>(width) * 8);
    float* cr = rowFloats_.data();
    float* cg = cr + width;
    float* cb = cg + width;
    float* mask = cb + width;
    float* sr = mask + width;
    float* sg = sr + width;
    float* sb = sg + width;
    const float softAmount = u.params[2], saturationAmount = u.params[3], brightness = u.brightness;

    for (int y = 0; y < input.height; ++y) {
        // The ring's weighted green levels: at most 40 * 255, so 16 bits hold them.
        std::uint16_t* ring = ringSum_.data();
        std::fill(ring, ring + width, std::uint16_t{0});
        for (const Tap& tap : ringTaps()) {
            const std::uint8_t* source = green_.data() +
                                         static_cast<std::size_t>(y + padY + tap.dy * stepY) * greenStride_ + padX +
                                         tap.dx * stepX;
            const auto weight = static_cast<std::uint16_t>(tap.weight);
            for (int x = 0; x < width; ++x) ring[x] = static_cast<std::uint16_t>(ring[x] + weight * source[x]);
        }

        const std::uint32_t* pixels = input.pixelRow(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[x];
            int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            float h = highPass_[(kWeightSum - kCentreWeight) * green - ring[x] + kHighPassRange];
            float lum = (0.299f * red + 0.587f * green + 0.114f * blue) * (1 / 255.0f);
            float a = maskPower_[static_cast<int>(unit(lum) * kPowerScale + 0.5f)];
            float c[3] = {red * (1 / 255.0f), green * (1 / 255.0f), blue * (1 / 255.0f)};
            float* smoothed[3] = {sr, sg, sb};
            for (int i = 0; i < 3; ++i) {
                float s = unit(c[i] + (c[i] - h) * a * 0.1f);
                smoothed[i][x] = smoothingPower_[static_cast<int>(s * kPowerScale + 0.5f)];
            }
            cr[x] = c[0];
            cg[x] = c[1];
            cb[x] = c[2];
            mask[x] = a;
        }

        auto* out = reinterpret_cast<std::uint32_t*>(output + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
        for (int x = 0; x < width; ++x) {
            float c[3] = {cr[x], cg[x], cb[x]}, s[3] = {sr[x], sg[x], sb[x]}, r[3];
            blendChannels(c, s, mask[x], softAmount, saturationAmount, brightness, r);
            auto level = [](float v) { return static_cast<std::uint32_t>(unit(v) * 255.0f + 0.5f); };
            out[x] = 0xFF000000u | level(r[0]) << 16 | level(r[1]) << 8 | level(r[2]);
        }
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
