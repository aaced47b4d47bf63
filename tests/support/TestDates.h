#pragma once
// Dates for tests, written as wall-clock fields at a fixed offset from UTC,
// computed without the code under test.
#include <ctime>

#include "NSDate.h"

// The moment that reads y-m-d h:mi:s at `utcOffsetHours` (Beijing: 8).
inline NSDate dateAt(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int utcOffsetHours = 8) {
    std::tm fields{};
    fields.tm_year = y - 1900;
    fields.tm_mon = m - 1;
    fields.tm_mday = d;
    fields.tm_hour = h;
    fields.tm_min = mi;
    fields.tm_sec = s;
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(timegm(&fields)) - utcOffsetHours * 3600.0);
}
