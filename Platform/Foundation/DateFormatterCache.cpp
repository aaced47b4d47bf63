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

std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern, const NSLocale& locale) {
    // One entry per pattern and locale: a changed zone replaces the entry.
    thread_local std::map<std::string, CachedFormatter, std::less<>> cache;
    NSTimeZone timeZone = NSTimeZone::defaultTimeZone();
    std::string key(pattern);
    key += '\n';
    key += locale.localeIdentifier();
    auto it = cache.find(key);
    if (it != cache.end() && it->second.locale == locale && it->second.timeZone == timeZone) return it->second.formatter;

    auto formatter = NSDateFormatter::create();
    formatter->setLocale(locale);
    formatter->setTimeZone(timeZone);
    formatter->setDateFormat(std::string(pattern));
    cache.insert_or_assign(std::move(key), CachedFormatter{locale, timeZone, formatter});
    return formatter;
}

std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern) {
    return formatterWithFormat(pattern, NSLocale::currentLocale());
}

std::string stringFromDate(std::string_view pattern, NSDate date) {
    return formatterWithFormat(pattern)->stringFromDate(date);
}

std::string stringFromDate(std::string_view pattern, const NSLocale& locale, NSDate date) {
    return formatterWithFormat(pattern, locale)->stringFromDate(date);
}

}  // namespace DateFormatterCache
