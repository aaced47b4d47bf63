/*
 * Draws a frame number into a picture and reads it back from a still. Drawing goes through the
 * caller's fill function, and reading samples the middle of the places where drawMarks put its
 * squares. Both sides measure in the same unit, taken from the width, so a change to the layout in
 * one must be made in the other.
 */
#include "SampleFrameCode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The layout's unit: one eighteenth of the shown width (16 code squares
// with a margin square on each side).
constexpr double kUnitsAcross = SampleFrameCode::kBits + 2;

// Rounds to the nearest even number: 35.56 is halved to 17.78, rounded to 18 and doubled to 36.
int even(double value) {
    return 2 * static_cast<int>(std::lround(value / 2));
}

// Segments a (top), b (top right), c (bottom right), d (bottom),
// e (bottom left), f (top left), g (middle) lit for each digit.
constexpr unsigned char kSegments[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// Bit n of the digit's pattern lights entry n of the segments, so both tables must keep the order
// a to g. A 1 is 0b0000110, which lights b and c. The digit must be 0 to 9, as it indexes the
// table unchecked.
void drawDigit(int digit, int x, int y, int width, int height, int thickness, SampleFrameCode::Colour colour,
               const SampleFrameCode::FillRect& fill) {
    int middle = y + even(height / 2.0);
    // The middle bar grows by an even amount each way to keep its corners even: thickness 6 gives
    // half 3, rounded to 4, so that bar is 8 high.
    int half = thickness / 2;
    struct Segment {
        int x0, y0, x1, y1;
    };
    const Segment segments[7] = {
        {x, y, x + width, y + thickness},                          // a
        {x + width - thickness, y, x + width, middle},             // b
        {x + width - thickness, middle, x + width, y + height},    // c
        {x, y + height - thickness, x + width, y + height},        // d
        {x, middle, x + thickness, y + height},                    // e
        {x, y, x + thickness, middle},                             // f
        {x, middle - even(half), x + width, middle + even(half)},  // g
    };
    for (int segment = 0; segment < 7; ++segment) {
        if (kSegments[digit] & (1u << segment)) {
            const Segment& s = segments[segment];
            fill(s.x0, s.y0, s.x1, s.y1, colour);
        }
    }
}

double luminance(const CGPixel& pixel) {
    // The weights add up to 1, so the result stays within 0 to 255.
    return 0.299 * pixel.red + 0.587 * pixel.green + 0.114 * pixel.blue;
}

// The mean luminance of the 3 x 3 pixels around a point.
double luminanceAround(const CGImage& image, double x, double y) {
    int cx = static_cast<int>(x), cy = static_cast<int>(y);
    double sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) sum += luminance(image.pixelAt(cx + dx, cy + dy));
    return sum / 9;
}

}  // namespace

namespace SampleFrameCode {

void draw(int width, int height, std::int64_t frameNumber, Colour background, const FillRect& fill) {
    fill(0, 0, width, height, background);
    drawMarks(width, height, frameNumber, fill);
}

void drawMarks(int width, int height, std::int64_t frameNumber, const FillRect& fill) {
    double unit = width / kUnitsAcross;

    for (int bit = 0; bit < kBits; ++bit) {
        // The leftmost square holds the highest bit: frame 5 turns squares 13 and 15 white,
        // counted from 0. Only the low 16 bits fit, so 65536 shows all black while the digits show
        // it in full.
        bool set = (frameNumber >> (kBits - 1 - bit)) & 1;
        fill(even((1 + bit) * unit), even(unit), even((2 + bit) * unit), even(2 * unit), set ? kWhite : kBlack);
    }
    fill(even(unit), even(height - 2 * unit), even(2 * unit), even(height - unit), kMarkerRed);

    std::string digits = std::to_string(std::max<std::int64_t>(0, frameNumber));
    auto count = static_cast<double>(digits.size());
    // The tighter of two limits wins: digits with their gaps within 80% of the width, or the
    // height left free. For 640 x 480 and three digits these are 131.3 and 111.1, so a digit is
    // 112 wide and 224 high.
    int digitWidth = even(std::min(width * 0.8 / (count * 1.3), (height - 6 * unit) / 2.4));
    // Very small or very flat pictures get no digits, but already have their squares and marker.
    if (digitWidth < 4) return;
    int digitHeight = 2 * digitWidth;
    int thickness = std::max(2, even(digitWidth / 5.0));
    int gap = even(digitWidth * 0.3);
    int total = static_cast<int>(digits.size()) * (digitWidth + gap) - gap;
    int x = even((width - total) / 2.0), y = even((height - digitHeight) / 2.0);
    for (char character : digits) {
        drawDigit(character - '0', x, y, digitWidth, digitHeight, thickness, kWhite, fill);
        x += digitWidth + gap;
    }
}

std::optional<std::int64_t> readFrameNumber(const CGImage& image) {
    double unit = image.width() / kUnitsAcross;
    // Below 3 pixels a unit the 3 x 3 sample would no longer fit inside its square.
    if (unit < 3 || image.height() < 3 * unit) return std::nullopt;
    std::int64_t number = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        double level = luminanceAround(image, (1.5 + bit) * unit, 1.5 * unit);
        // One grey square voids the whole number, as a guessed bit would give a wrong frame.
        if (level > 85 && level < 170) return std::nullopt;
        number = (number << 1) | (level >= 170 ? 1 : 0);
    }
    return number;
}

bool markerIsBottomLeft(const CGImage& image) {
    double unit = image.width() / kUnitsAcross;
    // This is the middle of the red square. Its colour, 230, 20, 20, may drift by almost 80 per
    // channel and still pass.
    CGPixel pixel = image.pixelAt(static_cast<int>(1.5 * unit), static_cast<int>(image.height() - 1.5 * unit));
    return pixel.red > 150 && pixel.green < 100 && pixel.blue < 100;
}

}  // namespace SampleFrameCode
