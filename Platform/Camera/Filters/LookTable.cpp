/*
 * Builds colour tables from a function or a picture and applies them to frames. Both builders fill
 * entries_ with packed colours and then call widen, which derives the scaled copy wide_. entry and
 * image read entries_, while apply reads only wide_, so the two must be kept in step. For speed,
 * apply takes each component's position among the levels from a precomputed table and interpolates
 * in fixed point.
 */
#include "LookTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSteps = LookTable::kLevels - 1;  // 32 intervals
// Ten bits leave room in 32-bit lanes: the largest product in mix is 255 x 1024 x 1024 =
// 267,386,880, well below the limit of about 2.1 billion.
constexpr int kWeightBits = 10;
constexpr int kWeightOne = 1 << kWeightBits;

std::uint32_t pack(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue);
}

// This order must match the steps of 1, kGreenStep and kBlueStep that apply uses to reach
// neighbouring entries.
int index(int red, int green, int blue) {
    return red + LookTable::kLevels * (green + LookTable::kLevels * blue);
}

// Where a component 0...255 falls among the levels: the lower level (0 to
// 31) and the weight of the upper one in 1/1024ths.
struct Placement {
    std::array<std::uint8_t, 256> lower;
    // Weights run from 0 to 1024 inclusive, which is too wide for 8 bits.
    std::array<std::int16_t, 256> weight;
};

const Placement& placement() {
    static const Placement table = [] {
        Placement made{};
        for (int value = 0; value < 256; ++value) {
            int scaled = value * kSteps;  // position in 1/255ths of a level
            // Value 128 scales to 4096, giving level 16, remainder 16 and weight 64. Value 255
            // would land on level 32, which has no upper neighbour; the cap makes it level 31 with
            // weight 1024, the same colour without reading past the table.
            int lower = std::min(scaled / 255, kSteps - 1);
            made.lower[value] = static_cast<std::uint8_t>(lower);
            made.weight[value] = static_cast<std::int16_t>((static_cast<std::int64_t>(scaled - lower * 255) * kWeightOne + 127) / 255);
        }
        return made;
    }();
    return table;
}

}  // namespace

LookTable LookTable::identity() {
    return fromFunction([](double r, double g, double b) { return std::array<double, 3>{r, g, b}; });
}

LookTable LookTable::fromFunction(const std::function<std::array<double, 3>(double, double, double)>& look) {
    LookTable table;
    table.entries_.resize(static_cast<std::size_t>(kLevels) * kLevels * kLevels);
    auto level = [](double value) {
        // NaN would pass through clamp, and rounding it gives no defined number, so non-finite
        // results count as 0.
        double clamped = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
        return static_cast<int>(std::lround(clamped * 255));
    };
    for (int b = 0; b < kLevels; ++b)
        for (int g = 0; g < kLevels; ++g)
            for (int r = 0; r < kLevels; ++r) {
                // Level 16 is passed as 0.5, which the identity look stores as 128, since 127.5
                // rounds up.
                auto colour = look(r / double(kSteps), g / double(kSteps), b / double(kSteps));
                table.entries_[index(r, g, b)] = pack(level(colour[0]), level(colour[1]), level(colour[2]));
            }
    table.widen();
    return table;
}

std::optional<LookTable> LookTable::fromImage(const CGImage& image) {
    if (image.width() != kImageWidth || image.height() != kImageHeight) return std::nullopt;
    LookTable table;
    table.entries_.resize(static_cast<std::size_t>(kLevels) * kLevels * kLevels);
    for (int b = 0; b < kLevels; ++b)
        for (int g = 0; g < kLevels; ++g)
            for (int r = 0; r < kLevels; ++r) {
                // The blue level picks the square and red the column in it: red 32, green 0, blue
                // 1 is read from column 65 of row 0.
                CGPixel pixel = image.pixelAt(b * kLevels + r, g);
                table.entries_[index(r, g, b)] = pack(pixel.red, pixel.green, pixel.blue);
            }
    table.widen();
    return table;
}

CGImagePtr LookTable::image() const {
    return CGImage::createByWriting(kImageWidth, kImageHeight, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int g = 0; g < kLevels; ++g) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(g) * bytesPerRow);
            // Entries carry no alpha, so each pixel is made opaque here.
            for (int b = 0; b < kLevels; ++b)
                for (int r = 0; r < kLevels; ++r) row[b * kLevels + r] = 0xFF000000u | entries_[index(r, g, b)];
        }
    });
}

LookTable::Colour LookTable::entry(int red, int green, int blue) const {
    std::uint32_t packed = entries_[index(std::clamp(red, 0, kSteps), std::clamp(green, 0, kSteps), std::clamp(blue, 0, kSteps))];
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed)};
}

void LookTable::widen() {
    wide_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::uint32_t packed = entries_[i];
        // Scaling up now lets the interpolation keep ten fractional bits between its steps.
        wide_[i] = Lanes{static_cast<std::int32_t>((packed >> 16) & 0xFF) << kWeightBits,
                         static_cast<std::int32_t>((packed >> 8) & 0xFF) << kWeightBits,
                         static_cast<std::int32_t>(packed & 0xFF) << kWeightBits, 0};
    }
}

void LookTable::apply(const FramePixels& input, std::uint8_t* output, int outputBytesPerRow) const {
    const Placement& place = placement();
    const Lanes* entries = wide_.data();
    constexpr int kGreenStep = kLevels, kBlueStep = kLevels * kLevels;
    // a + (b - a) x weight, in 1/1024ths of a level (weights are convex, so
    // the result stays within 0...255).
    auto mix = [](Lanes a, Lanes b, int weight) { return a + (((b - a) * weight) >> kWeightBits); };
    for (int y = 0; y < input.height; ++y) {
        const std::uint32_t* in = input.pixelRow(y);
        auto* out = reinterpret_cast<std::uint32_t*>(output + static_cast<std::ptrdiff_t>(y) * outputBytesPerRow);
        for (int x = 0; x < input.width; ++x) {
            std::uint32_t pixel = in[x];
            std::uint32_t alpha = pixel >> 24;
            // A clear pixel has no colour to recover, and the division by alpha below would be by
            // zero.
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            // Premultiplied components are divided by alpha before the lookup, rounding to
            // nearest: red 64 at alpha 128 becomes 128. If the look leaves 128 alone, multiplying
            // back below gives 64 again. The cap at 255 covers a component larger than its alpha,
            // which would otherwise index past the placement arrays.
            if (alpha != 255) {
                red = std::min(255u, (red * 255 + alpha / 2) / alpha);
                green = std::min(255u, (green * 255 + alpha / 2) / alpha);
                blue = std::min(255u, (blue * 255 + alpha / 2) / alpha);
            }
            // Points at the corner with the lowest levels; since these are at most 31, the upper
            // neighbour in each direction is still inside the table.
            const Lanes* c = entries + place.lower[red] + kGreenStep * place.lower[green] + kBlueStep * place.lower[blue];
            int wr = place.weight[red], wg = place.weight[green], wb = place.weight[blue];
            // Red is mixed first, then green, once at the lower blue level and once at the upper;
            // the last mix joins the two by blue.
            Lanes near = mix(mix(c[0], c[1], wr), mix(c[kGreenStep], c[kGreenStep + 1], wr), wg);
            Lanes far = mix(mix(c[kBlueStep], c[kBlueStep + 1], wr),
                            mix(c[kBlueStep + kGreenStep], c[kBlueStep + kGreenStep + 1], wr), wg);
            // Adding half before the shift rounds to the nearest whole component instead of down.
            Lanes value = (mix(near, far, wb) + kWeightOne / 2) >> kWeightBits;
            auto r = static_cast<std::uint32_t>(value[0]), g = static_cast<std::uint32_t>(value[1]),
                 b = static_cast<std::uint32_t>(value[2]);
            if (alpha != 255) {
                r = (r * alpha + 127) / 255;
                g = (g * alpha + 127) / 255;
                b = (b * alpha + 127) / 255;
            }
            out[x] = alpha << 24 | r << 16 | g << 8 | b;
        }
    }
}
