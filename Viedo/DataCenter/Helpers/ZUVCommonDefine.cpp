#include "DataCenter/Helpers/ZUVCommonDefine.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DateFormatterCache.h"
#include "DeviceFacts.h"
#include "SingletonRegistry.h"
#include "UIScreen.h"

namespace {
constexpr double kDesignWidth = 375;
constexpr double kDesignHeight = 667;
constexpr double kLargePhoneLongSide = 736;

// The answer of `isIPhone6p` taken on first use of `change`. It lives in the
// singleton registry, which creates it once under its lock.
struct ZUVLargePhoneScreen {
    bool isLargePhone = false;
};
}  // namespace

bool ZUVCommonDefine::isPad() { return DeviceFacts::shared()->idiom() == DeviceFacts::IdiomPad; }

bool ZUVCommonDefine::isIPhone() { return DeviceFacts::shared()->idiom() == DeviceFacts::IdiomPhone; }

bool ZUVCommonDefine::isIPhone6p() {
    if (!isIPhone()) return false;
    CGSize size = UIScreen::mainScreen()->bounds().size;
    return std::max(size.width, size.height) == kLargePhoneLongSide;
}

double ZUVCommonDefine::change(double value) {
    auto screen = SingletonRegistry::shared<ZUVLargePhoneScreen>(
        [] { return std::make_shared<ZUVLargePhoneScreen>(ZUVLargePhoneScreen{isIPhone6p()}); });
    return screen->isLargePhone ? value * 1.5 : value;
}

double ZUVCommonDefine::changeWidth(double value) {
    return UIScreen::mainScreen()->bounds().size.width * value / kDesignWidth;
}

double ZUVCommonDefine::changeHeight(double value) {
    return UIScreen::mainScreen()->bounds().size.height * value / kDesignHeight;
}

double ZUVCommonDefine::changeImageHeight(double value) { return changeWidth(value); }

std::string ZUVCommonDefine::stringForCount(int64_t count) { return NSString_Extension::stringForCount_W(count); }

std::string ZUVCommonDefine::stringForPlayCountSimple(int64_t count) { return stringForCount(count); }

std::string ZUVCommonDefine::stringForDiscussCount(int64_t count) { return stringForCount(count); }

std::string ZUVCommonDefine::stringForFavorCount(int64_t count) { return stringForCount(count); }

std::string ZUVCommonDefine::stringForPlayCount(int64_t count) { return stringForCount(count) + "次播放"; }

std::string ZUVCommonDefine::stringForTimeShow(int64_t seconds) {
    char text[80];
    auto s = static_cast<long long>(seconds);
    if (seconds < 3599)
        std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

std::string ZUVCommonDefine::stringForPublishShow(std::optional<NSDate> date) {
    if (!date) return "";
    // The calendar year ("yy"), not the week-based one ("YY"), which would
    // put the last days of December into the next year. The formatters are
    // reused: this text is made for every video of every reply.
    return DateFormatterCache::stringFromDate(NSDate_Utilities::isThisYear(*date) ? "MM-dd HH:mm" : "yy-MM-dd HH:mm",
                                              *date);
}
