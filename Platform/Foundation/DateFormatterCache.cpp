#include "DateFormatterCache.h"

#include <map>

namespace DateFormatterCache {

namespace {
struct CachedFormatter {
    NSLocale locale;
    NSTimeZone timeZone;
    std::shared_ptr<NSDateFormatter> formatter;
};
}  // namespace

std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern) {
    // One entry per pattern: a changed locale or zone replaces the entry.
    thread_local std::map<std::string, CachedFormatter, std::less<>> cache;
    NSLocale locale = NSLocale::currentLocale();
    NSTimeZone timeZone = NSTimeZone::defaultTimeZone();
    auto it = cache.find(pattern);
    if (it != cache.end() && it->second.locale == locale && it->second.timeZone == timeZone) return it->second.formatter;

    auto formatter = NSDateFormatter::create();
    formatter->setLocale(locale);
    formatter->setTimeZone(timeZone);
    formatter->setDateFormat(std::string(pattern));
    cache.insert_or_assign(std::string(pattern), CachedFormatter{locale, timeZone, formatter});
    return formatter;
}

std::string stringFromDate(std::string_view pattern, NSDate date) {
    return formatterWithFormat(pattern)->stringFromDate(date);
}

}  // namespace DateFormatterCache
