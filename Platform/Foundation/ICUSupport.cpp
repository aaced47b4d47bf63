/*
 * Converts text, locales, time zones and dates between the Foundation's types and ICU's. The
 * functions keep no state.
 */
#include "ICUSupport.h"

#include "NSDate.h"
#include "NSLocale.h"
#include "NSTimeZone.h"
#include "UTF16.h"

namespace ICUSupport {

icu::UnicodeString unicodeString(std::string_view text) {
    std::u16string units = UTF16::fromUTF8(text);
    return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

std::string utf8(const icu::UnicodeString& text) {
    // The length is passed along because ICU's buffer need not end in a zero.
    return UTF16::toUTF8(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

icu::Locale locale(const NSLocale& locale) {
    return icu::Locale::createCanonical(locale.localeIdentifier().c_str());
}

std::unique_ptr<icu::TimeZone> timeZone(const NSTimeZone& zone) {
    // createTimeZone hands over a new object that the caller must delete, hence the unique_ptr.
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.name())));
}

// 1.5 seconds become 1500.0.
double udate(NSDate date) { return date.timeIntervalSince1970() * 1000.0; }

NSDate date(double udate) { return NSDate::dateWithTimeIntervalSince1970(udate / 1000.0); }

}  // namespace ICUSupport
