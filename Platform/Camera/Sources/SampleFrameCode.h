#pragma once
// What the pictures of sample videos and of the stand-in camera show,
// drawn so that people and tests can both read it: the frame number in big seven-segment digits, the same
// number as a row of 16 black and white squares (most significant bit
// first) along the top, and a red square in the bottom-left corner that
// tells which way is up.
//
// Positions are fractions of the shown picture's width, so a still scaled
// to any size reads back the same.
#include <cstdint>
#include <functional>
#include <optional>

#include "CGImage.h"

namespace SampleFrameCode {

inline constexpr int kBits = 16;

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kMarkerRed{230, 20, 20};

// Draws one picture of `width` x `height` (as shown) by filling rectangles
// [x0, x1) x [y0, y1), all with even corners, through `fill`.
using FillRect = std::function<void(int x0, int y0, int x1, int y1, Colour colour)>;
void draw(int width, int height, std::int64_t frameNumber, Colour background, const FillRect& fill);
// The same without the background: the code, the marker and the digits
// over whatever is there (the stand-in camera's moving pattern).
void drawMarks(int width, int height, std::int64_t frameNumber, const FillRect& fill);

// The frame number a still shows, or nothing when a square cannot be told
// black or white (not a sample picture, or turned the wrong way).
std::optional<std::int64_t> readFrameNumber(const CGImage& image);
// Whether the orientation marker sits in the bottom-left corner.
bool markerIsBottomLeft(const CGImage& image);

}  // namespace SampleFrameCode
