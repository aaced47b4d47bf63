/*
 * Answers which locale is current and which currency a locale uses. A locale pinned through
 * setCurrentLocale wins; without one, currentLocale builds a locale from ICU's default. The pin
 * lives in one mutex-guarded static that all threads share.
 */
#include "NSLocale.h"

#include <mutex>

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

namespace {
struct Current {
    std::mutex mutex;
    std::optional<NSLocale> pinned;
};

Current& current() {
    static Current c;
    return c;
}

// The host's locale from the environment; the plain "C" locale reads as
// American English, as a device without a region setting would.
std::string hostIdentifier() {
    std::string name = icu::Locale::getDefault().getName();
    const std::string posix = "_POSIX";
    // "en_US_POSIX" is cut to "en_US". The size test comes first because the subtraction would
    // wrap around on a name shorter than the suffix.
    if (name.size() >= posix.size() && name.compare(name.size() - posix.size(), posix.size(), posix) == 0)
        name.erase(name.size() - posix.size());
    if (name.empty() || name == "c") return "en_US";
    return name;
}
}  // namespace

NSLocale NSLocale::currentLocale() {
    auto& c = current();
    {
        std::lock_guard lock(c.mutex);
        if (c.pinned) return *c.pinned;
    }
    return NSLocale(hostIdentifier());
}

void NSLocale::setCurrentLocale(std::optional<NSLocale> locale) {
    auto& c = current();
    std::lock_guard lock(c.mutex);
    c.pinned = std::move(locale);
}

std::string NSLocale::currencyCode() const {
    UErrorCode status = U_ZERO_ERROR;
    UChar code[4] = {};
    // The buffer holds the three letters of a code plus the terminator.
    int32_t length = ucurr_forLocale(identifier_.c_str(), code, 4, &status);
    // Any other length is treated like a failure and answers the empty text.
    if (U_FAILURE(status) || length != 3) return "";
    std::string text;
    icu::UnicodeString(code, length).toUTF8String(text);
    return text;
}
