#pragma once
// Formatters for fixed patterns, kept per thread and reused while the
// current locale and the default time zone stay what they were when the
// formatter was made. Building a formatter costs far more than formatting
// a date with it, and some texts are made for every record of a reply; the
// texts a kept formatter made are kept with it too (a list's rows format
// the same dates again as they scroll back into view).
//
// Each thread has its own formatters, so no lock is shared between threads.
#include <memory>
#include <string>
#include <string_view>

#include "NSDate.h"
#include "NSDateFormatter.h"
#include "NSLocale.h"

namespace DateFormatterCache {

// The formatter for `pattern` in the current locale and the default zone.
std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern);
// The same in `locale` (texts that keep one locale whatever the device's).
std::shared_ptr<const NSDateFormatter> formatterWithFormat(std::string_view pattern, const NSLocale& locale);

std::string stringFromDate(std::string_view pattern, NSDate date);
std::string stringFromDate(std::string_view pattern, const NSLocale& locale, NSDate date);

}  // namespace DateFormatterCache
