#pragma once
// The service's calendar: its day is China's (UTC+8), so daily limits
// start afresh at 16:00 UTC.
#include <cmath>
#include <cstdint>

namespace ServiceCalendar {

inline constexpr double kUtcOffset = 8 * 3600;

// The day number of a server time (seconds since 1970).
inline int64_t dayOf(double now) { return static_cast<int64_t>(std::floor((now + kUtcOffset) / 86400)); }

}  // namespace ServiceCalendar
