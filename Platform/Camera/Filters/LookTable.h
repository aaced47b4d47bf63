#pragma once
// A colour look as a table: for 33 levels of red, green and blue (0, 255/32,
// ..., 255) the colour it turns into. Colours between the levels are
// interpolated from the eight surrounding entries (trilinear).
//
// Tables travel as PNG pictures of 1089 x 33 pixels: 33 squares side by
// side, one per blue level (left to right: 0 to 255); in a square red runs
// left to right and green top to bottom.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CGImage.h"
#include "FramePixels.h"

class LookTable {
public:
    static constexpr int kLevels = 33;
    static constexpr int kImageWidth = kLevels * kLevels;
    static constexpr int kImageHeight = kLevels;

    using Colour = std::array<std::uint8_t, 3>;  // red, green, blue

    // The table that changes nothing.
    static LookTable identity();
    // A table of `look` at every level; `look` takes and gives components
    // 0...1 (red, green, blue) and its results are clamped.
    static LookTable fromFunction(const std::function<std::array<double, 3>(double, double, double)>& look);
    // Null for a picture of another size.
    static std::optional<LookTable> fromImage(const CGImage& image);
    CGImagePtr image() const;

    // The entry at levels 0...32 of each component.
    Colour entry(int red, int green, int blue) const;

    // The look applied to a picture, written to `output` (the same size).
    // Transparent pixels are looked up by their unpremultiplied colour.
    void apply(const FramePixels& input, std::uint8_t* output, int outputBytesPerRow) const;

private:
    // The entries in four 32-bit lanes (red, green, blue, unused) scaled by
    // 1024, so a pixel's eight corners interpolate in seven vector steps.
    using Lanes = std::int32_t __attribute__((vector_size(16)));
    void widen();

    // Packed 0x00RRGGBB, red fastest, then green, then blue.
    std::vector<std::uint32_t> entries_;
    std::vector<Lanes> wide_;
};
