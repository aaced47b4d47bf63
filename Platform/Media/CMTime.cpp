/*
 * Arithmetic and ordering for rational times whose special kinds live in the flags. Comparing and
 * converting to seconds first sort a time by kindRank, and sums go through combine, which brings
 * both operands to one timescale. Products are taken in 128 bits, since 64-bit ticks times a
 * 32-bit timescale can overflow int64.
 */
#include "CMTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

using Wide = __int128;

// Rank of the non-numeric kinds, in the order CMTimeCompare sorts them.
int kindRank(CMTime time) {
    // Validity is tested first: without that flag the other flags count for nothing.
    if (!CMTIME_IS_VALID(time)) return 0;
    if (time.flags & kCMTimeFlags_NegativeInfinity) return 1;
    if (time.flags & kCMTimeFlags_PositiveInfinity) return 3;
    if (time.flags & kCMTimeFlags_Indefinite) return 4;
    return 2;
}

// value/from rescaled to `to`, rounded to nearest; nullopt-like `ok` false
// when the result leaves int64.
std::int64_t rescale(std::int64_t value, std::int32_t from, std::int32_t to, bool* rounded, bool* ok) {
    Wide scaled = static_cast<Wide>(value) * to;
    Wide quotient = scaled / from;
    Wide remainder = scaled % from;
    if (remainder != 0) {
        *rounded = true;
        // Division truncates toward zero, so a remainder of half or more moves the quotient one
        // step away from zero. 1/2 in timescale 1 has quotient 0 and remainder 1, which becomes 1;
        // -1/2 becomes -1.
        if (2 * (remainder < 0 ? -remainder : remainder) >= from) quotient += (scaled < 0 ? -1 : 1);
    }
    *ok = quotient <= std::numeric_limits<std::int64_t>::max() && quotient >= std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(quotient);
}

// a + sign * b for numeric times, in a timescale both share when one fits.
CMTime combine(CMTime a, CMTime b, int sign) {
    if (!CMTIME_IS_VALID(a) || !CMTIME_IS_VALID(b)) return kCMTimeInvalid;
    if (!CMTIME_IS_NUMERIC(a) || !CMTIME_IS_NUMERIC(b)) {
        // Floating point supplies the rules for infinities: infinity minus a number stays
        // infinite, while infinity minus infinity is NaN and so indefinite, as is a sum with an
        // indefinite operand.
        double seconds = CMTimeGetSeconds(a) + sign * CMTimeGetSeconds(b);
        if (std::isnan(seconds)) return kCMTimeIndefinite;
        return seconds > 0 ? kCMTimePositiveInfinity : kCMTimeNegativeInfinity;
    }
    // 1/2 + 1/3 share timescale 6: 3/6 + 2/6 = 5/6, with nothing rounded. If the common multiple
    // doesn't fit in int32, the larger timescale is used and the other operand may be rounded.
    std::int64_t common = std::lcm<std::int64_t>(a.timescale, b.timescale);
    std::int32_t timescale = common <= std::numeric_limits<std::int32_t>::max()
                                 ? static_cast<std::int32_t>(common)
                                 : std::max(a.timescale, b.timescale);
    bool rounded = false, okA = false, okB = false;
    Wide sum = static_cast<Wide>(rescale(a.value, a.timescale, timescale, &rounded, &okA)) +
               sign * static_cast<Wide>(rescale(b.value, b.timescale, timescale, &rounded, &okB));
    if (!okA || !okB || sum > std::numeric_limits<std::int64_t>::max() ||
        sum < std::numeric_limits<std::int64_t>::min()) {
        return sum > 0 ? kCMTimePositiveInfinity : kCMTimeNegativeInfinity;
    }
    CMTime result = CMTimeMake(static_cast<std::int64_t>(sum), timescale);
    // The rounded mark is inherited: a sum is inexact if either operand was, even when this step
    // is exact.
    if (rounded || (a.flags | b.flags) & kCMTimeFlags_HasBeenRounded) result.flags |= kCMTimeFlags_HasBeenRounded;
    return result;
}

}  // namespace

CMTime CMTimeMake(std::int64_t value, std::int32_t timescale) {
    if (timescale <= 0) return kCMTimeInvalid;
    return CMTime{value, timescale, kCMTimeFlags_Valid, 0};
}

CMTime CMTimeMakeWithSeconds(double seconds, std::int32_t preferredTimescale) {
    if (std::isnan(seconds) || preferredTimescale <= 0) return kCMTimeInvalid;
    double ticks = std::round(seconds * preferredTimescale);
    // The bound lies just under the int64 limit of about 9.22e18, so the cast below stays in
    // range. Infinite seconds end here too.
    if (ticks >= 9.2e18) return kCMTimePositiveInfinity;
    if (ticks <= -9.2e18) return kCMTimeNegativeInfinity;
    CMTime time = CMTimeMake(static_cast<std::int64_t>(ticks), preferredTimescale);
    // 0.25 s in timescale 10 is 2.5 ticks, stored as 3 and marked rounded; 0.5 s is exactly 5 and
    // isn't.
    if (ticks != seconds * preferredTimescale) time.flags |= kCMTimeFlags_HasBeenRounded;
    return time;
}

double CMTimeGetSeconds(CMTime time) {
    switch (kindRank(time)) {
    case 1: return -std::numeric_limits<double>::infinity();
    case 2: return static_cast<double>(time.value) / time.timescale;
    case 3: return std::numeric_limits<double>::infinity();
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

int CMTimeCompare(CMTime a, CMTime b) {
    int rankA = kindRank(a), rankB = kindRank(b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    // Two times of the same non-numeric kind are equal, so an invalid time equals another invalid
    // one, unlike NaN.
    if (rankA != 2) return 0;
    // Cross-multiplying compares without division or rounding: 1/3 against 33/100 is 100 against
    // 99, so the first is greater. It relies on positive timescales.
    Wide left = static_cast<Wide>(a.value) * b.timescale;
    Wide right = static_cast<Wide>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

CMTime CMTimeAdd(CMTime a, CMTime b) {
    return combine(a, b, 1);
}

CMTime CMTimeSubtract(CMTime a, CMTime b) {
    return combine(a, b, -1);
}

CMTimeRange CMTimeRangeMake(CMTime start, CMTime duration) {
    return CMTimeRange{start, duration};
}

CMTime CMTimeRangeGetEnd(CMTimeRange range) {
    return CMTimeAdd(range.start, range.duration);
}

double toleranceSeconds(CMTime tolerance) {
    // Negative infinity is caught here as well and means no limit, not a negative tolerance.
    if (!CMTIME_IS_NUMERIC(tolerance)) return std::numeric_limits<double>::infinity();
    return std::max(0.0, CMTimeGetSeconds(tolerance));
}
