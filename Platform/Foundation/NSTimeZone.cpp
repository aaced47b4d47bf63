/*
 * Makes time zones by name or by fixed offset, keeps the process-wide system and default zones,
 * and gives a zone's offset at a date through ICU. The default falls back to the system zone,
 * which is the one set by hand, else the detected host zone, else GMT. These shared values are
 * read and written under one mutex, which is not held while the host is being detected.
 */
#include "NSTimeZone.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <unicode/timezone.h>

#include "ICUSupport.h"

namespace {
struct Zones {
    std::mutex mutex;
    std::optional<NSTimeZone> system;
    std::optional<NSTimeZone> defaultZone;
    // The host's zone, kept once detected: detecting it reads the
    // environment and the zone files.
    std::optional<NSTimeZone> detected;
};

Zones& zones() {
    static Zones z;
    return z;
}

std::string hostZoneName() {
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    host->getID(id);
    std::string name;
    id.toUTF8String(name);
    return name;
}

}  // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), name.size()))));
    // ICU answers an unrecognised name with its unknown zone, not with null.
    if (*zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return NSTimeZone(std::string(name));
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int64_t seconds) {
    if (seconds == 0) return NSTimeZone("GMT");
    // Offsets beyond a day are clamped; ICU's custom zones stop short of 24 h.
    int64_t magnitude = std::min<int64_t>(std::llabs(seconds), 23 * 3600 + 59 * 60);
    char name[16];
    std::snprintf(name, sizeof name, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', int(magnitude / 3600),
                  int(magnitude % 3600 / 60));
    return NSTimeZone(name);
}

NSTimeZone NSTimeZone::systemTimeZone() {
    auto& z = zones();
    {
        std::lock_guard lock(z.mutex);
        if (z.system) return *z.system;
        if (z.detected) return *z.detected;
    }
    NSTimeZone host = timeZoneWithName(hostZoneName()).value_or(GMT());
    std::lock_guard lock(z.mutex);
    // Detection ran unlocked, so another thread may have set or detected a zone meanwhile; a set
    // zone wins, then the first one detected.
    if (z.system) return *z.system;
    if (!z.detected) z.detected = host;
    return *z.detected;
}

void NSTimeZone::setSystemTimeZone(std::optional<NSTimeZone> zone) {
    auto& z = zones();
    std::lock_guard lock(z.mutex);
    z.system = std::move(zone);
    // Dropping the detected zone makes the host be looked up afresh once no zone is set.
    z.detected.reset();
}

void NSTimeZone::resetSystemTimeZone() {
    auto& z = zones();
    std::lock_guard lock(z.mutex);
    z.detected.reset();
}

NSTimeZone NSTimeZone::defaultTimeZone() {
    {
        auto& z = zones();
        std::lock_guard lock(z.mutex);
        if (z.defaultZone) return *z.defaultZone;
    }
    // Called after the lock's scope ends, since systemTimeZone() takes the same mutex.
    return systemTimeZone();
}

void NSTimeZone::setDefaultTimeZone(std::optional<NSTimeZone> zone) {
    auto& z = zones();
    std::lock_guard lock(z.mutex);
    z.defaultZone = std::move(zone);
    z.detected.reset();
}

int64_t NSTimeZone::secondsFromGMTForDate(NSDate date) const {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // `false` says the date is in UTC, not local time. Both parts come in milliseconds: 3600000
    // raw plus 3600000 daylight saving gives 7200 seconds.
    ICUSupport::timeZone(*this)->getOffset(ICUSupport::udate(date), false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}
