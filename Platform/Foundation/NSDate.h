#pragma once
// A moment in time: seconds since 1 January 1970 UTC, as a small value.
// "Now" is the process clock's wall time, so tests see the virtual clock.
#include <compare>

#include "Clock.h"

class NSDate {
public:
    // 1 January 1970 00:00 UTC.
    constexpr NSDate() = default;

    static NSDate now() { return NSDate(Clock::wallTime()); }
    static NSDate dateWithTimeIntervalSinceNow(double seconds) { return NSDate(Clock::wallTime() + seconds); }
    static constexpr NSDate dateWithTimeIntervalSince1970(double seconds) { return NSDate(seconds); }
    // The first day of year 4001 and of year 1 (UTC): later and earlier than
    // any date the app deals with.
    static constexpr NSDate distantFuture() { return NSDate(kDistantFuture); }
    static constexpr NSDate distantPast() { return NSDate(-62135596800.0); }

    constexpr double timeIntervalSince1970() const { return seconds_; }
    double timeIntervalSinceNow() const { return seconds_ - Clock::wallTime(); }
    constexpr double timeIntervalSinceDate(NSDate other) const { return seconds_ - other.seconds_; }
    constexpr NSDate dateByAddingTimeInterval(double seconds) const { return NSDate(seconds_ + seconds); }

    constexpr NSDate earlierDate(NSDate other) const { return other.seconds_ < seconds_ ? other : *this; }
    constexpr NSDate laterDate(NSDate other) const { return other.seconds_ > seconds_ ? other : *this; }

    constexpr auto operator<=>(const NSDate&) const = default;

private:
    constexpr explicit NSDate(double seconds) : seconds_(seconds) {}

    double seconds_ = 0;
};
