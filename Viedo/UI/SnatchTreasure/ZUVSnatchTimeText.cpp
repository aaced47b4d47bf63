/*
 * Turns a server time in seconds since 1970 into display text. Both public functions go through
 * one helper and differ only in the locale they hand it.
 */
#include "UI/SnatchTreasure/ZUVSnatchTimeText.h"

#include <algorithm>

#include "DateFormatterCache.h"
#include "NSDate.h"
#include "NSLocale.h"

namespace {

std::string snatchTimeText(int64_t seconds, const NSLocale& locale) {
    // Held between distantPast and distantFuture before a date is made, so an extreme value still
    // gives text: INT64_MAX comes out as the distantFuture date.
    const double clamped = std::clamp(static_cast<double>(seconds), NSDate::distantPast().timeIntervalSince1970(),
                                      NSDate::distantFuture().timeIntervalSince1970());
    // A kept formatter: a list's rows make this text one after another.
    return DateFormatterCache::stringFromDate("yyyy-MM-dd HH:mm:ss", locale,
                                              NSDate::dateWithTimeIntervalSince1970(clamped));
}

}  // namespace

namespace ZUVSnatchTimeText {

std::string deviceText(int64_t secondsSince1970) { return snatchTimeText(secondsSince1970, NSLocale::currentLocale()); }

std::string englishText(int64_t secondsSince1970) {
    return snatchTimeText(secondsSince1970, NSLocale::localeWithLocaleIdentifier("en_US"));
}

}  // namespace ZUVSnatchTimeText
