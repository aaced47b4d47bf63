#pragma once
// The skin-smoothing pass of the recording screens' beauty filter, on the
// CPU. For each pixel: the green channel blurred over a ring of 24 taps
// (radius ten steps), the difference to the pixel pushed apart by five
// hard-light rounds into a high-pass mask, the colour lightened and
// softened by that mask and the pixel's luminance, then a soft-light pass,
// a saturation boost and a brightness offset.
//
// `render` is the fast form used on every camera frame: the ring's taps
// summed in 16 bits per pixel from a padded green plane, the high pass and
// both powers read from tables, the colour maths in single precision over
// whole rows, in loops the compiler runs on several pixels at once.
// `renderReference` computes the same maths in double precision, pixel by
// pixel, for tests and the benchmark.
//
// Where the maths leaves things open: the base of the second power is
// clamped to 0..1 before the power; taps outside the picture read the
// nearest edge pixel; the result is clamped to 0..1 and rounded to the
// nearest of 256 levels. Output pixels are opaque.
#include <array>
#include <cstdint>
#include <vector>

#include "FramePixels.h"

class BeautyKernel {
public:
    struct Uniforms {
        // (mask exponent, smoothing exponent, soft-light amount, saturation amount)
        std::array<float, 4> params{0.7f, 0.85f, 0.25f, 0.25f};
        float brightness = 0;
        // One step of the tap pattern, in pixels.
        int stepX = 2;
        int stepY = 2;
    };

    // One tap of the blur: its offset in steps and its weight.
    struct Tap {
        int dx, dy, weight;
    };
    static constexpr int kCentreWeight = 22;
    static constexpr int kWeightSum = 62;
    // The ring around the centre (the centre's own weight is kCentreWeight).
    static const std::array<Tap, 24>& ringTaps();

    // Fills `output` (the input's size) from `input`. Not thread-safe: one
    // kernel per processing queue (it keeps its tables and row buffers).
    void render(const FramePixels& input, std::uint8_t* output, int bytesPerRow, const Uniforms& uniforms);

    static void renderReference(const FramePixels& input, std::uint8_t* output, int bytesPerRow,
                                const Uniforms& uniforms);

private:
    void prepareTables(float maskExponent, float smoothingExponent);
    void padGreen(const FramePixels& input, int padX, int padY);

    // The high pass after its five hard-light rounds, for every value of
    // 40 * green - (the ring's weighted sum of green levels).
    std::vector<float> highPass_;
    // The luminance to the first exponent, and the smoothed colour to the second.
    std::vector<float> maskPower_, smoothingPower_;
    float maskExponent_ = -1, smoothingExponent_ = -1;

    // The green plane with its edges repeated outwards.
    std::vector<std::uint8_t> green_;
    int greenStride_ = 0;
    // Row buffers.
    std::vector<std::uint16_t> ringSum_;
    std::vector<float> rowFloats_;
    std::vector<std::int32_t> rowIndexes_;
};
