#pragma once
// The screen classes the account screens lay out by: the four phone screen
// heights the design was drawn for, and any other screen (pads), which gets
// fixed sizes instead of sizes that follow the width.
#include <cstdint>

enum class ZUVAccountScreenClass : int64_t {
    Phone480,  // 480 points high or less
    Phone568,
    Phone667,
    Phone736,
    Other,
};

namespace ZUVAccountScreen {

// The class of the main screen, by its height in points.
ZUVAccountScreenClass current();
// One of the four phone heights.
bool isPhone();
// The height of a field row that follows the width: (width - 30) x 16 /
// `divisor` on the phone screens, `otherHeight` on any other.
double fieldRowHeight(double divisor, double otherHeight);

}  // namespace ZUVAccountScreen
