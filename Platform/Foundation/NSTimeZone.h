#pragma once
// A time zone, named by its zone identifier ("Asia/Shanghai", "GMT+0800").
//
// The system zone is the device's; the default zone is what dates are shown
// and counted in, the system zone unless the app (or a test) sets another.
// Tests pin the system zone so that "today" does not follow the machine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "NSDate.h"

class NSTimeZone {
public:
    // nullopt for a name no zone answers to.
    static std::optional<NSTimeZone> timeZoneWithName(std::string_view name);
    // A zone at a fixed offset from GMT, named "GMT+0800", "GMT-0330", "GMT".
    static NSTimeZone timeZoneForSecondsFromGMT(int64_t seconds);
    static NSTimeZone GMT() { return timeZoneForSecondsFromGMT(0); }

    // The host machine's zone is detected once and kept until the system
    // or default zone is set or reset.
    static NSTimeZone systemTimeZone();
    // Pins the zone the device reports; nullopt follows the host machine.
    static void setSystemTimeZone(std::optional<NSTimeZone> zone);
    // Forgets the host's zone, so that the next call detects it again
    // (after the machine's zone, or TZ, changed).
    static void resetSystemTimeZone();

    static NSTimeZone defaultTimeZone();
    // nullopt makes the default follow the system zone again.
    static void setDefaultTimeZone(std::optional<NSTimeZone> zone);

    const std::string& name() const { return name_; }
    int64_t secondsFromGMTForDate(NSDate date) const;
    int64_t secondsFromGMT() const { return secondsFromGMTForDate(NSDate::now()); }

    bool operator==(const NSTimeZone&) const = default;

private:
    explicit NSTimeZone(std::string name) : name_(std::move(name)) {}

    std::string name_;
};
