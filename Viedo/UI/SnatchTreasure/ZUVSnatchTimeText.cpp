#include "UI/SnatchTreasure/ZUVSnatchTimeText.h"

#include <algorithm>

#include "NSDate.h"
#include "NSDateFormatter.h"
#include "NSLocale.h"
#include "NSTimeZone.h"

namespace {

std::string snatchTimeText(int64_t seconds, const NSLocale& locale) {
    const double clamped = std::clamp(static_cast<double>(seconds), NSDate::distantPast().timeIntervalSince1970(),
                                      NSDate::distantFuture().timeIntervalSince1970());
    auto formatter = NSDateFormatter::create();
    formatter->setLocale(locale);
    formatter->setTimeZone(NSTimeZone::defaultTimeZone());
    formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
    return formatter->stringFromDate(NSDate::dateWithTimeIntervalSince1970(clamped));
}

}  // namespace

namespace ZUVSnatchTimeText {

std::string deviceText(int64_t secondsSince1970) { return snatchTimeText(secondsSince1970, NSLocale::currentLocale()); }

std::string englishText(int64_t secondsSince1970) {
    return snatchTimeText(secondsSince1970, NSLocale::localeWithLocaleIdentifier("en_US"));
}

}  // namespace ZUVSnatchTimeText
