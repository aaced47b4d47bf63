/*
 * Converts between a container's fixed-point matrix and CGAffineTransform, and between transforms
 * and clockwise quarter turns.
 */
#include "DisplayMatrix.h"

#include <cmath>

namespace {

constexpr double kFixed16 = 65536.0;
constexpr double kFixed30 = 1073741824.0;

std::int32_t toFixed(double value, double unit) {
    double scaled = std::round(value * unit);
    // Values outside 32 bits are clamped, as casting them would be undefined: 40000 in 16.16 would
    // need 2621440000 and becomes INT32_MAX.
    if (!(scaled >= INT32_MIN)) return INT32_MIN;  // also NaN
    if (scaled > INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(scaled);
}

}  // namespace

namespace DisplayMatrix {

CGAffineTransform toTransform(const Matrix& m) {
    return CGAffineTransformMake(m[0] / kFixed16, m[1] / kFixed16, m[3] / kFixed16, m[4] / kFixed16,
                                 m[6] / kFixed16, m[7] / kFixed16);
}

Matrix fromTransform(CGAffineTransform t) {
    return Matrix{toFixed(t.a, kFixed16),  toFixed(t.b, kFixed16),  0,
                  toFixed(t.c, kFixed16),  toFixed(t.d, kFixed16),  0,
                  toFixed(t.tx, kFixed16), toFixed(t.ty, kFixed16), static_cast<std::int32_t>(kFixed30)};
}

// Exact comparison works for stored matrices, since 65536 / 65536.0 is exactly 1.
int quarterTurns(CGAffineTransform t) {
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1) return 0;
    if (t.a == 0 && t.b == 1 && t.c == -1 && t.d == 0) return 1;
    if (t.a == -1 && t.b == 0 && t.c == 0 && t.d == -1) return 2;
    if (t.a == 0 && t.b == -1 && t.c == 1 && t.d == 0) return 3;
    return 0;
}

CGAffineTransform transformForQuarterTurns(int turns, CGSize size) {
    // The remainder of a negative number is negative in C++, so 4 is added: -1 becomes 3. For one
    // turn of a 1920 x 1080 picture, (x, y) goes to (1080 - y, x), which keeps it at positive
    // coordinates.
    switch (((turns % 4) + 4) % 4) {
    case 1: return CGAffineTransformMake(0, 1, -1, 0, size.height, 0);
    case 2: return CGAffineTransformMake(-1, 0, 0, -1, size.width, size.height);
    case 3: return CGAffineTransformMake(0, -1, 1, 0, 0, size.width);
    default: return CGAffineTransformIdentity;
    }
}

}  // namespace DisplayMatrix
