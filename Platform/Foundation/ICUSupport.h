#pragma once
// What the ICU-backed classes share: texts cross into ICU's UTF-16 strings
// through UTF16 (so malformed bytes are treated the same everywhere), and
// our zone and locale values become ICU's. Not for use outside the
// Foundation's own ICU wrappers.
#include <memory>
#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

class NSDate;
class NSLocale;
class NSTimeZone;

namespace ICUSupport {

icu::UnicodeString unicodeString(std::string_view text);
std::string utf8(const icu::UnicodeString& text);

icu::Locale locale(const NSLocale& locale);
std::unique_ptr<icu::TimeZone> timeZone(const NSTimeZone& zone);

// ICU measures time in milliseconds since 1970.
double udate(NSDate date);
NSDate date(double udate);

}  // namespace ICUSupport
