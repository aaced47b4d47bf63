#pragma once
// The calendar units and the plain record of calendar fields that
// NSCalendar reads from and builds dates with. A field that was not asked
// for, or is not to be used, holds NSDateComponentUndefined.
#include <cstdint>
#include <limits>

enum NSCalendarUnit : uint64_t {
    NSCalendarUnitEra = 1u << 1,
    NSCalendarUnitYear = 1u << 2,
    NSCalendarUnitMonth = 1u << 3,
    NSCalendarUnitDay = 1u << 4,
    NSCalendarUnitHour = 1u << 5,
    NSCalendarUnitMinute = 1u << 6,
    NSCalendarUnitSecond = 1u << 7,
    NSCalendarUnitWeekday = 1u << 9,
    NSCalendarUnitWeekdayOrdinal = 1u << 10,
    NSCalendarUnitWeekOfMonth = 1u << 12,
    NSCalendarUnitWeekOfYear = 1u << 13,
    NSCalendarUnitYearForWeekOfYear = 1u << 14,
};

constexpr NSCalendarUnit operator|(NSCalendarUnit a, NSCalendarUnit b) {
    return static_cast<NSCalendarUnit>(static_cast<uint64_t>(a) | static_cast<uint64_t>(b));
}

inline constexpr int64_t NSDateComponentUndefined = std::numeric_limits<int64_t>::max();

struct NSDateComponents {
    int64_t era = NSDateComponentUndefined;
    int64_t year = NSDateComponentUndefined;
    int64_t month = NSDateComponentUndefined;
    int64_t day = NSDateComponentUndefined;
    int64_t hour = NSDateComponentUndefined;
    int64_t minute = NSDateComponentUndefined;
    int64_t second = NSDateComponentUndefined;
    // 1 = Sunday ... 7 = Saturday.
    int64_t weekday = NSDateComponentUndefined;
    // Which occurrence of its weekday in the month (the 2nd Tuesday: 2).
    int64_t weekdayOrdinal = NSDateComponentUndefined;
    int64_t weekOfMonth = NSDateComponentUndefined;
    int64_t weekOfYear = NSDateComponentUndefined;
    int64_t yearForWeekOfYear = NSDateComponentUndefined;

    // The field of one unit (a single unit, not a combination); null for others.
    int64_t* field(NSCalendarUnit unit);
    const int64_t* field(NSCalendarUnit unit) const {
        return const_cast<NSDateComponents*>(this)->field(unit);
    }
    // The value of one unit's field; NSDateComponentUndefined for others.
    int64_t valueForComponent(NSCalendarUnit unit) const {
        const int64_t* value = field(unit);
        return value ? *value : NSDateComponentUndefined;
    }

    bool operator==(const NSDateComponents&) const = default;
};

inline int64_t* NSDateComponents::field(NSCalendarUnit unit) {
    switch (unit) {
        case NSCalendarUnitEra: return &era;
        case NSCalendarUnitYear: return &year;
        case NSCalendarUnitMonth: return &month;
        case NSCalendarUnitDay: return &day;
        case NSCalendarUnitHour: return &hour;
        case NSCalendarUnitMinute: return &minute;
        case NSCalendarUnitSecond: return &second;
        case NSCalendarUnitWeekday: return &weekday;
        case NSCalendarUnitWeekdayOrdinal: return &weekdayOrdinal;
        case NSCalendarUnitWeekOfMonth: return &weekOfMonth;
        case NSCalendarUnitWeekOfYear: return &weekOfYear;
        case NSCalendarUnitYearForWeekOfYear: return &yearForWeekOfYear;
    }
    return nullptr;
}
