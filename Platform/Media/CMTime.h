#pragma once
// Media time as a rational number: `value` ticks of 1/`timescale` second.
// Callers build times in a chosen timescale ("0.2 s in the asset's own
// timescale") and read them back as seconds; infinite times stand for "any
// amount" in tolerances.
#include <cstdint>

enum CMTimeFlags : std::uint32_t {
    kCMTimeFlags_Valid = 1u << 0,
    kCMTimeFlags_HasBeenRounded = 1u << 1,
    kCMTimeFlags_PositiveInfinity = 1u << 2,
    kCMTimeFlags_NegativeInfinity = 1u << 3,
    kCMTimeFlags_Indefinite = 1u << 4,
};

struct CMTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;
};

inline constexpr CMTime kCMTimeInvalid{};
inline constexpr CMTime kCMTimeZero{0, 1, kCMTimeFlags_Valid, 0};
inline constexpr CMTime kCMTimePositiveInfinity{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_PositiveInfinity, 0};
inline constexpr CMTime kCMTimeNegativeInfinity{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_NegativeInfinity, 0};
inline constexpr CMTime kCMTimeIndefinite{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_Indefinite, 0};

// Invalid for a timescale of zero or less.
CMTime CMTimeMake(std::int64_t value, std::int32_t timescale);
// Rounded to the nearest tick; NaN gives an invalid time, out-of-range values
// an infinite one.
CMTime CMTimeMakeWithSeconds(double seconds, std::int32_t preferredTimescale);
// NaN for invalid and indefinite times, +/- infinity for infinite ones.
double CMTimeGetSeconds(CMTime time);
// Numeric order (-1, 0, 1): invalid < negative infinity < numbers < positive
// infinity < indefinite.
int CMTimeCompare(CMTime a, CMTime b);
// In the larger of the two timescales; invalid when either is.
CMTime CMTimeAdd(CMTime a, CMTime b);
CMTime CMTimeSubtract(CMTime a, CMTime b);

inline bool CMTIME_IS_VALID(CMTime time) { return (time.flags & kCMTimeFlags_Valid) != 0; }
inline bool CMTIME_IS_INVALID(CMTime time) { return !CMTIME_IS_VALID(time); }
inline bool CMTIME_IS_POSITIVE_INFINITY(CMTime time) {
    return CMTIME_IS_VALID(time) && (time.flags & kCMTimeFlags_PositiveInfinity) != 0;
}
inline bool CMTIME_IS_INDEFINITE(CMTime time) {
    return CMTIME_IS_VALID(time) && (time.flags & kCMTimeFlags_Indefinite) != 0;
}
// A finite number of ticks.
inline bool CMTIME_IS_NUMERIC(CMTime time) {
    return (time.flags & (kCMTimeFlags_Valid | kCMTimeFlags_PositiveInfinity | kCMTimeFlags_NegativeInfinity |
                          kCMTimeFlags_Indefinite)) == kCMTimeFlags_Valid;
}

// Equal as numbers: 1/2 equals 300/600.
inline bool operator==(CMTime a, CMTime b) { return CMTimeCompare(a, b) == 0; }

// A tolerance in seconds: a time that is not a number of ticks (infinite,
// invalid) allows any distance; a negative one none.
double toleranceSeconds(CMTime tolerance);

struct CMTimeRange {
    CMTime start;
    CMTime duration;
};

inline constexpr CMTimeRange kCMTimeRangeZero{kCMTimeZero, kCMTimeZero};

CMTimeRange CMTimeRangeMake(CMTime start, CMTime duration);
CMTime CMTimeRangeGetEnd(CMTimeRange range);
