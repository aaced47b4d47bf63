#include "DateFormatterCache.h"

#include <cmath>
#include <map>
#include <unordered_map>

namespace DateFormatterCache {

namespace {

// Texts kept per formatter before all are dropped (a few screens of rows).
constexpr std::size_t kMostTexts = 512;

struct CachedFormatter {
    NSLocale locale;
    NSTimeZone timeZone;
    std::shared_ptr<NSDateFormatter> formatter;
    // What it made, by the date's seconds: a list's rows show the same
    // dates again each time they scroll back into view.
    std::unordered_map<double, std::string> texts;
};

CachedFormatter& entryFor(std::string_view pattern, const NSLocale& locale) {
    // One entry per pattern and locale: a changed zone replaces the entry.
    thread_local std::map<std::string, CachedFormatter, std::less<>> cache;
    NSTimeZone timeZone = NSTimeZone::defaultTimeZone();
    std::string key(pattern);
    key += '\n';
    key += locale.localeIdentifier();
    auto it = cache.find(key);
    if (it != cache.end() && it->second.locale == locale && it->second.timeZone == timeZone) return it->second;

    auto formatter = NSDateFormatter::create();
    formatter->setLocale(locale);
    formatter->setTimeZone(timeZone);
    formatter->setDateFormat(std::string(pattern));
    return cache.insert_or_assign(std::move(key), CachedFormatter{locale, timeZone, formatter, {}}).first->second;
}

}  // namespace

std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern, const NSLocale& locale) {
    return entryFor(pattern, locale).formatter;
}

std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern) {
    return formatterWithFormat(pattern, NSLocale::currentLocale());
}

std::string stringFromDate(std::string_view pattern, NSDate date) {
    return stringFromDate(pattern, NSLocale::currentLocale(), date);
}

std::string stringFromDate(std::string_view pattern, const NSLocale& locale, NSDate date) {
    CachedFormatter& entry = entryFor(pattern, locale);
    const double seconds = date.timeIntervalSince1970();
    if (!std::isfinite(seconds)) return entry.formatter->stringFromDate(date);
    auto found = entry.texts.find(seconds);
    if (found != entry.texts.end()) return found->second;
    if (entry.texts.size() >= kMostTexts) entry.texts.clear();
    return entry.texts.emplace(seconds, entry.formatter->stringFromDate(date)).first->second;
}

}  // namespace DateFormatterCache
