/*
 * Sorts the main screen by its height and derives row heights from that, with fieldRowHeight
 * asking isPhone and isPhone asking current.
 */
#include "UI/Account/ZUVAccountScreen.h"

#include "UIScreen.h"

namespace ZUVAccountScreen {

ZUVAccountScreenClass current() {
    double height = UIScreen::mainScreen()->bounds().size.height;
    // Only this class takes a range; the others need an exact height, so 812 points gives Other.
    if (height <= 480) return ZUVAccountScreenClass::Phone480;
    if (height == 568) return ZUVAccountScreenClass::Phone568;
    if (height == 667) return ZUVAccountScreenClass::Phone667;
    if (height == 736) return ZUVAccountScreenClass::Phone736;
    return ZUVAccountScreenClass::Other;
}

bool isPhone() { return current() != ZUVAccountScreenClass::Other; }

double fieldRowHeight(double divisor, double otherHeight) {
    if (!isPhone()) return otherHeight;
    // On a screen 375 points wide, a divisor of 120 gives 345 * 16 / 120 = 46.
    return (UIScreen::mainScreen()->bounds().size.width - 30) * 16 / divisor;
}

}  // namespace ZUVAccountScreen
