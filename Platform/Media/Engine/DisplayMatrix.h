#pragma once
// A video track's display transform as containers store it: a 3 x 3 matrix
// of 32-bit numbers, a b u / c d v / tx ty w, with 16.16 fixed-point a, b,
// c, d, tx, ty and 2.30 u, v, w.
#include <array>
#include <cstdint>

#include "Geometry.h"

namespace DisplayMatrix {

using Matrix = std::array<std::int32_t, 9>;

CGAffineTransform toTransform(const Matrix& matrix);
Matrix fromTransform(CGAffineTransform transform);

// Clockwise quarter turns (0 to 3) for a pure rotation by a multiple of 90
// degrees; 0 for any other transform (flips, scales, skews are not applied).
int quarterTurns(CGAffineTransform transform);
// The transform that shows a stored picture of `naturalSize` turned
// clockwise by `turns` quarter turns, moved back into view.
CGAffineTransform transformForQuarterTurns(int turns, CGSize naturalSize);

}  // namespace DisplayMatrix
