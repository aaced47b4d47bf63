#pragma once
// Device tests and the design's scaling and text rules shared by every
// screen.
//
// Screens are designed on a 375 x 667 point phone. Widths (and image
// heights) scale with the main screen's width, heights with its height;
// `change` is the older rule that enlarges a size by half on the 5.5-inch
// phone (736 points on its long side).
#include <cstdint>
#include <optional>
#include <string>

#include "NSDate.h"
#include "NSObject.h"

class ZUVCommonDefine : public NSObject {
public:
    // Whether the app runs on a pad.
    static bool isPad();
    static bool isIPhone();
    // A phone whose screen is 736 points on its long side.
    static bool isIPhone6p();

    // The value x 1.5 on the 5.5-inch phone, else the value. The screen is
    // judged once (per run; tests start afresh).
    static double change(double value);
    // From the 375-point-wide design to the main screen's width.
    static double changeWidth(double value);
    // From the 667-point-high design to the main screen's height.
    static double changeHeight(double value);
    // Image heights follow the screen width, so pictures keep their shape.
    static double changeImageHeight(double value);

    // Counts up to 10000 (and negative ones) as they are, larger ones in
    // units of ten thousand: 10001 -> "1.00万".
    static std::string stringForCount(int64_t count);
    static std::string stringForPlayCountSimple(int64_t count);
    static std::string stringForDiscussCount(int64_t count);
    static std::string stringForFavorCount(int64_t count);
    // The count text followed by "次播放".
    static std::string stringForPlayCount(int64_t count);

    // "mm:ss" up to 3598 seconds, "hh:mm:ss" from 3599 on (hours uncapped).
    static std::string stringForTimeShow(int64_t seconds);

    // "MM-dd HH:mm" in the current calendar year, "yy-MM-dd HH:mm" in any
    // other; "" without a date.
    static std::string stringForPublishShow(std::optional<NSDate> date);
};
