/*
 * Does calendar arithmetic on dates with ICU's Gregorian calendar. A call copies the settings
 * under the mutex, picks this thread's ready-made ICU calendar for them, and either reads from it
 * directly or works on a clone. Two tables pair the app's units with ICU's fields, one in the
 * order for counting and adding, the other in the order for building a date. ICU errors never
 * leave as exceptions: they become an empty result, a zero, an unset component or the unchanged
 * date.
 */
#include "NSCalendar.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include <unicode/gregocal.h>

#include "ICUSupport.h"

namespace {
// Both tables below hold the same twelve units and differ only in order. A new unit has to go into
// both, or it can be read from a date but not used to build one.
struct UnitField {
    NSCalendarUnit unit;
    UCalendarDateFields field;
};

// Largest first: the order of differences and additions.
constexpr std::array<UnitField, 12> kUnitFields{{
    {NSCalendarUnitEra, UCAL_ERA},
    {NSCalendarUnitYear, UCAL_YEAR},
    {NSCalendarUnitYearForWeekOfYear, UCAL_YEAR_WOY},
    {NSCalendarUnitMonth, UCAL_MONTH},
    {NSCalendarUnitWeekOfYear, UCAL_WEEK_OF_YEAR},
    {NSCalendarUnitWeekOfMonth, UCAL_WEEK_OF_MONTH},
    {NSCalendarUnitWeekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH},
    {NSCalendarUnitDay, UCAL_DATE},
    {NSCalendarUnitWeekday, UCAL_DAY_OF_WEEK},
    {NSCalendarUnitHour, UCAL_HOUR_OF_DAY},
    {NSCalendarUnitMinute, UCAL_MINUTE},
    {NSCalendarUnitSecond, UCAL_SECOND},
}};

// The order fields are set in to build a date: ICU resolves a date from
// the fields set last, so the day of the month wins over week fields when
// both are given.
constexpr std::array<UnitField, 12> kBuildOrder{{
    {NSCalendarUnitEra, UCAL_ERA},
    {NSCalendarUnitYearForWeekOfYear, UCAL_YEAR_WOY},
    {NSCalendarUnitWeekOfYear, UCAL_WEEK_OF_YEAR},
    {NSCalendarUnitWeekOfMonth, UCAL_WEEK_OF_MONTH},
    {NSCalendarUnitWeekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH},
    {NSCalendarUnitWeekday, UCAL_DAY_OF_WEEK},
    {NSCalendarUnitYear, UCAL_YEAR},
    {NSCalendarUnitMonth, UCAL_MONTH},
    {NSCalendarUnitDay, UCAL_DATE},
    {NSCalendarUnitHour, UCAL_HOUR_OF_DAY},
    {NSCalendarUnitMinute, UCAL_MINUTE},
    {NSCalendarUnitSecond, UCAL_SECOND},
}};

// ICU counts months from 0; dates count them from 1.
int32_t valueOffset(UCalendarDateFields field) { return field == UCAL_MONTH ? 1 : 0; }

// Components are 64-bit and ICU's fields 32-bit. Without this check a cast could wrap a huge value
// into a plausible one: 4,294,967,297 would turn into 1.
bool fitsICU(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Building an ICU calendar reads the zone and locale data, which costs far
// more than the sums done with it; each thread keeps the calendars it built
// for the last few settings. The kept one is this thread's to use until it
// builds another.
icu::Calendar& keptCalendar(const NSTimeZone& zone, const NSLocale& locale, int64_t firstWeekday,
                            int64_t minimumDays) {
    // The settings are the key and are compared by value, so changing a calendar's settings needs
    // no clearing here: the next call just matches another entry or builds one.
    struct Built {
        NSTimeZone zone;
        NSLocale locale;
        int64_t firstWeekday;
        int64_t minimumDays;
        std::unique_ptr<icu::Calendar> calendar;
    };
    constexpr std::size_t kKept = 8;
    // Kept per thread because an ICU calendar is not safe to share: even reading a field may make
    // it compute and store its fields.
    thread_local std::deque<Built> built;
    for (const auto& b : built) {
        if (b.zone == zone && b.locale == locale && b.firstWeekday == firstWeekday && b.minimumDays == minimumDays)
            return *b.calendar;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The ICU calendar takes ownership of the zone it is given, hence release().
    auto calendar = std::make_unique<icu::GregorianCalendar>(ICUSupport::timeZone(zone).release(),
                                                             ICUSupport::locale(locale), status);
    // Set after construction, since the constructor fills in the locale's own week rules and the
    // caller's values must win.
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    calendar->setMinimalDaysInFirstWeek(static_cast<uint8_t>(minimumDays));
    // The entry built first is dropped, however recently it was used: a ninth setting pushes out
    // the first. References to the other entries stay valid, as a deque does not move its elements
    // when it grows or shrinks at the ends.
    if (built.size() == kKept) built.pop_front();
    built.push_back({zone, locale, firstWeekday, minimumDays, std::move(calendar)});
    return *built.back().calendar;
}

struct WeekRules {
    int64_t firstWeekday;
    int64_t minimumDaysInFirstWeek;
};

// A locale's week rules; nullopt when ICU has no calendar for it. The
// locale data does not change while the process runs, so each locale is
// looked up once.
std::optional<WeekRules> weekRulesOf(const NSLocale& locale) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<WeekRules>> known;
    {
        // The lock is not held while ICU loads the locale. Two threads may then look up the same
        // one, which costs time but does no harm: emplace keeps the first result. A failed lookup
        // is remembered too.
        std::lock_guard lock(mutex);
        auto it = known.find(locale.localeIdentifier());
        if (it != known.end()) return it->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar rules(ICUSupport::locale(locale), status);
    std::optional<WeekRules> found;
    if (U_SUCCESS(status)) {
        int64_t firstWeekday = rules.getFirstDayOfWeek(status);
        if (U_SUCCESS(status)) found = WeekRules{firstWeekday, rules.getMinimalDaysInFirstWeek()};
    }
    std::lock_guard lock(mutex);
    known.emplace(locale.localeIdentifier(), found);
    return found;
}

// Takes the calendar over, moves it to the given date and hands it back, so a clone can be made
// and placed in one expression.
std::unique_ptr<icu::Calendar> calendarAt(std::unique_ptr<icu::Calendar> calendar, NSDate date) {
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(ICUSupport::udate(date), status);
    return calendar;
}
}  // namespace

bool NSCalendar::init() {
    if (!NSObject::init()) return false;
    settings_.timeZone = NSTimeZone::defaultTimeZone();
    // Also fills in the two week rules, through the locale.
    setLocale(NSLocale::currentLocale());
    return true;
}

NSCalendar::Settings NSCalendar::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

icu::Calendar& NSCalendar::keptICUCalendar() const {
    // One copy under one lock, so the four values belong together even if another thread is
    // changing them.
    Settings s = settings();
    return keptCalendar(s.timeZone, s.locale, s.firstWeekday, s.minimumDaysInFirstWeek);
}

// The clone belongs to the caller, who may set and add fields freely without disturbing the kept
// calendar.
std::unique_ptr<icu::Calendar> NSCalendar::icuCalendar() const {
    return std::unique_ptr<icu::Calendar>(keptICUCalendar().clone());
}

NSTimeZone NSCalendar::timeZone() const { return settings().timeZone; }

void NSCalendar::setTimeZone(NSTimeZone zone) {
    std::lock_guard lock(mutex_);
    settings_.timeZone = std::move(zone);
}

NSLocale NSCalendar::locale() const { return settings().locale; }

// Replaces the week rules as well, so a first weekday or minimum of the caller's own must be set
// after the locale. If ICU has no rules for the locale, the old ones stay. The lookup runs before
// the lock, which keeps slow ICU work outside it.
void NSCalendar::setLocale(NSLocale locale) {
    std::optional<WeekRules> rules = weekRulesOf(locale);
    std::lock_guard lock(mutex_);
    settings_.locale = std::move(locale);
    if (!rules) return;
    settings_.firstWeekday = rules->firstWeekday;
    settings_.minimumDaysInFirstWeek = rules->minimumDaysInFirstWeek;
}

int64_t NSCalendar::firstWeekday() const { return settings().firstWeekday; }

void NSCalendar::setFirstWeekday(int64_t weekday) {
    std::lock_guard lock(mutex_);
    // Weekdays run from 1 for Sunday to 7 for Saturday. Values outside are pulled to the nearest
    // end: 0 becomes 1 and 9 becomes 7.
    settings_.firstWeekday = std::clamp<int64_t>(weekday, 1, 7);
}

int64_t NSCalendar::minimumDaysInFirstWeek() const { return settings().minimumDaysInFirstWeek; }

void NSCalendar::setMinimumDaysInFirstWeek(int64_t days) {
    std::lock_guard lock(mutex_);
    settings_.minimumDaysInFirstWeek = std::clamp<int64_t>(days, 1, 7);
}

NSDateComponents NSCalendar::componentsFromDate(NSCalendarUnit units, NSDate date) const {
    // Read from the kept calendar itself: nothing here builds another.
    icu::Calendar& calendar = keptICUCalendar();
    UErrorCode timeStatus = U_ZERO_ERROR;
    // The kept calendar still has the time of an earlier call, so it must be set before any field
    // is read.
    calendar.setTime(ICUSupport::udate(date), timeStatus);
    NSDateComponents components;
    for (const auto& [unit, field] : kUnitFields) {
        if (!(units & unit)) continue;
        UErrorCode status = U_ZERO_ERROR;
        int32_t value = calendar.get(field, status);
        if (U_SUCCESS(status)) *components.field(unit) = value + valueOffset(field);
    }
    return components;
}

int64_t NSCalendar::component(NSCalendarUnit unit, NSDate date) const {
    return componentsFromDate(unit, date).valueForComponent(unit);
}

// Counts the largest unit first and leaves the rest to the smaller ones. From 15 January to 20
// March, months and days give 2 and 5; days alone give 64 in a common year. These are counts, not
// positions, so the month offset does not apply.
NSDateComponents NSCalendar::componentsFromDateToDate(NSCalendarUnit units, NSDate from, NSDate to) const {
    auto calendar = calendarAt(icuCalendar(), from);
    NSDateComponents components;
    for (const auto& [unit, field] : kUnitFields) {
        if (!(units & unit)) continue;
        // Moves the calendar forward by the whole steps it counts.
        UErrorCode status = U_ZERO_ERROR;
        int32_t steps = calendar->fieldDifference(ICUSupport::udate(to), field, status);
        *components.field(unit) = U_SUCCESS(status) ? steps : 0;
    }
    return components;
}

std::optional<NSDate> NSCalendar::dateFromComponents(const NSDateComponents& components) const {
    auto calendar = icuCalendar();
    // The clone carries whatever time the kept calendar was last set to. Clearing it keeps those
    // fields from filling in for components that are not given.
    calendar->clear();
    // ICU's own default year is 1970; a date without a year is in year 1.
    if (components.year == NSDateComponentUndefined && components.yearForWeekOfYear == NSDateComponentUndefined)
        calendar->set(UCAL_YEAR, 1);
    for (const auto& [unit, field] : kBuildOrder) {
        int64_t value = components.valueForComponent(unit);
        if (value == NSDateComponentUndefined) continue;
        if (!fitsICU(value)) return std::nullopt;
        calendar->set(field, static_cast<int32_t>(value - valueOffset(field)));
    }
    UErrorCode status = U_ZERO_ERROR;
    UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return ICUSupport::date(date);
}

// Adds the largest unit first, and the order changes the result: in a common year, 30 January plus
// one month and one day goes to 28 February and then 1 March, while adding the day first would end
// on 28 February. Unset and zero amounts are skipped.
std::optional<NSDate> NSCalendar::dateByAddingComponents(const NSDateComponents& components, NSDate date) const {
    auto calendar = calendarAt(icuCalendar(), date);
    UErrorCode status = U_ZERO_ERROR;
    for (const auto& [unit, field] : kUnitFields) {
        int64_t amount = components.valueForComponent(unit);
        if (amount == NSDateComponentUndefined || amount == 0) continue;
        if (!fitsICU(amount)) return std::nullopt;
        // ICU calls do nothing once the status holds an error, so the single check after the loop
        // covers all the additions.
        calendar->add(field, static_cast<int32_t>(amount), status);
    }
    UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return ICUSupport::date(result);
}

// Midnight is taken in the calendar's own time zone, so one date can give different results for
// two calendars. If ICU fails, the date comes back unchanged.
NSDate NSCalendar::startOfDayForDate(NSDate date) const {
    auto calendar = calendarAt(icuCalendar(), date);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    UDate start = calendar->getTime(status);
    return U_SUCCESS(status) ? ICUSupport::date(start) : date;
}

NSRange NSCalendar::rangeOfUnit(NSCalendarUnit smaller, NSCalendarUnit larger, NSDate date) const {
    struct Span {
        NSCalendarUnit smaller;
        NSCalendarUnit larger;
        UCalendarDateFields field;
    };
    // Only these pairs are answered; any other gives NSNotFound with length 0. Both units must
    // match, as the larger one decides the field: days count within the month or within the year.
    static constexpr std::array<Span, 9> kSpans{{
        {NSCalendarUnitDay, NSCalendarUnitMonth, UCAL_DATE},
        {NSCalendarUnitDay, NSCalendarUnitYear, UCAL_DAY_OF_YEAR},
        {NSCalendarUnitWeekOfMonth, NSCalendarUnitMonth, UCAL_WEEK_OF_MONTH},
        {NSCalendarUnitMonth, NSCalendarUnitYear, UCAL_MONTH},
        {NSCalendarUnitWeekday, NSCalendarUnitWeekOfMonth, UCAL_DAY_OF_WEEK},
        {NSCalendarUnitWeekday, NSCalendarUnitWeekOfYear, UCAL_DAY_OF_WEEK},
        {NSCalendarUnitHour, NSCalendarUnitDay, UCAL_HOUR_OF_DAY},
        {NSCalendarUnitMinute, NSCalendarUnitHour, UCAL_MINUTE},
        {NSCalendarUnitSecond, NSCalendarUnitMinute, UCAL_SECOND},
    }};
    auto span = std::find_if(kSpans.begin(), kSpans.end(),
                             [&](const Span& s) { return s.smaller == smaller && s.larger == larger; });
    if (span == kSpans.end()) return {NSNotFound, 0};
    auto calendar = calendarAt(icuCalendar(), date);
    UErrorCode status = U_ZERO_ERROR;
    int32_t low = calendar->getActualMinimum(span->field, status);
    int32_t high = calendar->getActualMaximum(span->field, status);
    if (U_FAILURE(status)) return {NSNotFound, 0};
    // The first value and how many there are. Days in February 2024 run from 1 to 29, giving {1,
    // 29}; months run from 0 to 11 in ICU, giving {1, 12}; hours from 0 to 23 give {0, 24}.
    return {static_cast<std::size_t>(low + valueOffset(span->field)), static_cast<std::size_t>(high - low + 1)};
}
