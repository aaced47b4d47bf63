/*
 * Collects seconds in two counters, moves them into per-day totals in user defaults and reports
 * those totals through ZUVStatisticData. Going to the background stops the timer and folds the
 * counters; becoming active restarts it and, with a user signed in, sends what is stored. Each
 * report remembers how many seconds it sent, and success subtracts just that number, so seconds
 * folded in the meantime survive. The in-flight set ties sending and reply together: a day is
 * entered before its report and released by the reply, whatever its outcome.
 */
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"

#include <cmath>

#include "ApplicationState.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "NSDateFormatter.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"
#include "UsageAnalytics.h"

namespace {

constexpr const char* kPlayTimeEvent = "e3017";
constexpr const char* kUseTimeEvent = "e3018";
constexpr const char* kDayDimension = "s0008";

uint64_t storedSeconds(const Json& dictionary, const std::string& day) {
    int64_t seconds = JsonValue::integerValue(JsonValue::member(dictionary, day));
    // Zero and negative values become 0 before the cast; a stored -5 would otherwise wrap to a
    // huge unsigned number.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

}  // namespace

std::shared_ptr<ZUVStatisticTime> ZUVStatisticTime::sharedStatisticTime() {
    return SingletonRegistry::shared<ZUVStatisticTime>();
}

bool ZUVStatisticTime::init() {
    if (!NSObject::init()) return false;
    // Cleared before addTimer below, whose immediate fire already adds the first step to
    // `timeAppActive`.
    timePlayVideo = 0;
    timeAppActive = 0;
    auto center = NSNotificationCenter::defaultCenter();
    // The observers hold a weak pointer, so they do not keep this object alive. shared_from_this
    // needs an owning shared_ptr, so init cannot run on an object without one.
    std::weak_ptr<ZUVStatisticTime> weak = std::static_pointer_cast<ZUVStatisticTime>(shared_from_this());
    center->addObserver(this, UIApplicationDidEnterBackgroundNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->appEnterBackground();
    });
    center->addObserver(this, UIApplicationDidBecomeActiveNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->appBecomeActive();
    });
    addTimer();
    return true;
}

ZUVStatisticTime::~ZUVStatisticTime() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (timer_) timer_->invalidate();
}

// --- The use timer

void ZUVStatisticTime::addTimer() {
    // init and appBecomeActive can both start the timer with no stop between them. Two running
    // timers would count 4 s for every 2 s of use.
    removeTimer();
    std::weak_ptr<ZUVStatisticTime> weak = std::static_pointer_cast<ZUVStatisticTime>(shared_from_this());
    timer_ = NSTimer::scheduledTimerWithTimeInterval(
        kUseTimerInterval,
        [weak](const auto&) {
            if (auto self = weak.lock()) self->addTimeCount();
        },
        true);
    // Counts a step right away instead of after the first interval, so each restart adds 2 s.
    timer_->fire();
}

void ZUVStatisticTime::removeTimer() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

void ZUVStatisticTime::addTimeCount() {
    // The cast drops fractions: 2.0 adds 2, but an interval under one second would add nothing.
    timeAppActive += static_cast<uint64_t>(timer_ ? timer_->timeInterval() : kUseTimerInterval);
}

void ZUVStatisticTime::appEnterBackground() {
    // Stopped before the folds, so no further step is counted while the app is in the background.
    removeTimer();
    time_appuse_update();
    time_playVideo_update();
}

void ZUVStatisticTime::appBecomeActive() {
    addTimer();
    // Sends stored days only; the step addTimer has just counted waits for the next fold.
    if (ZUVPersonInfo::getMyself()) reportTimeDataToServe();
}

// --- The stored days

std::string ZUVStatisticTime::keyUpdate() {
    auto formatter = NSDateFormatter::create();
    formatter->setDateFormat("yyyyMMdd");
    return formatter->stringFromDate(NSDate::now());
}

Json ZUVStatisticTime::dictInfoForTimeForKey(const std::string& key) {
    auto stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(key);
    // An empty object stands for a missing dictionary, so callers can index and iterate without a
    // null test.
    return stored ? *stored : Json::object();
}

Json ZUVStatisticTime::timePlayVideoPrevious() const { return dictInfoForTimeForKey(kTimePlayVideoKey); }

Json ZUVStatisticTime::timeAppUsePrevious() const { return dictInfoForTimeForKey(kTimeAppUseKey); }

// Replaces the whole stored value, so `dictionary` must still hold the other days. It is
// synchronized at once because the app may be suspended soon after entering the background.
void ZUVStatisticTime::storeDictionary(const std::string& storeKey, const Json& dictionary) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(dictionary, storeKey);
    defaults->synchronize();
}

void ZUVStatisticTime::time_appuse_update() {
    Json dictionary = dictInfoForTimeForKey(kTimeAppUseKey);
    std::string day = NSNull_m::replaceNull(keyUpdate(), "");
    // With 120 s stored and 36 s counted, the day becomes 156.
    dictionary[day] = storedSeconds(dictionary, day) + timeAppActive;
    storeDictionary(kTimeAppUseKey, dictionary);
    // Without this the next fold would add the same seconds again.
    timeAppActive = 0;
}

void ZUVStatisticTime::time_playVideo_update() {
    Json dictionary = dictInfoForTimeForKey(kTimePlayVideoKey);
    std::string day = NSNull_m::replaceNull(keyUpdate(), "");
    uint64_t sum = storedSeconds(dictionary, day) + timePlayVideo;
    // A day without playback gets no entry, and so no play-time report.
    if (sum != 0) {
        dictionary[day] = sum;
        storeDictionary(kTimePlayVideoKey, dictionary);
    }
    timePlayVideo = 0;
}

void ZUVStatisticTime::removeDay(const std::string& storeKey, const std::string& day) {
    Json dictionary = dictInfoForTimeForKey(storeKey);
    // Nothing to remove means no write to the defaults.
    if (!dictionary.contains(day)) return;
    dictionary.erase(day);
    storeDictionary(storeKey, dictionary);
}

void ZUVStatisticTime::resetTimePlayVideoKey(const std::string& day) { removeDay(kTimePlayVideoKey, day); }

void ZUVStatisticTime::resetTimeAppUseByKey(const std::string& day) { removeDay(kTimeAppUseKey, day); }

void ZUVStatisticTime::resetTimePlayVideo() { storeDictionary(kTimePlayVideoKey, Json::object()); }

void ZUVStatisticTime::resetTimeAppUse() { storeDictionary(kTimeAppUseKey, Json::object()); }

// Works on the stored value of this moment, not that of the sending. If 300 s were sent and 40 s
// folded before the reply, 340 is stored and 40 remains.
void ZUVStatisticTime::deductReportedSeconds(const std::string& storeKey, const std::string& day, uint64_t seconds) {
    Json dictionary = dictInfoForTimeForKey(storeKey);
    // The day may have been reset while its report was on the way.
    if (!dictionary.contains(day)) return;
    uint64_t now = storedSeconds(dictionary, day);
    // Also guards the unsigned subtraction below, which would wrap if less is stored than was
    // sent.
    if (now <= seconds) {
        removeDay(storeKey, day);
        return;
    }
    dictionary[day] = now - seconds;
    storeDictionary(storeKey, dictionary);
}

// --- The report

void ZUVStatisticTime::reportTimeDataToServe() {
    reportStoredDays(kTimePlayVideoKey, kPlayTimeEvent);
    reportStoredDays(kTimeAppUseKey, kUseTimeEvent);
}

void ZUVStatisticTime::reportStoredDays(const std::string& storeKey, const std::string& event) {
    // A separate copy: the replies change the stored dictionary, not the one being looped over.
    const Json dictionary = dictInfoForTimeForKey(storeKey);
    std::weak_ptr<ZUVStatisticTime> weak = std::static_pointer_cast<ZUVStatisticTime>(shared_from_this());
    for (const auto& entry : dictionary.items()) {
        const std::string day = entry.key();
        // Both stores use the same day keys, so the store key is needed to tell their reports
        // apart.
        const std::string flight = storeKey + "/" + day;
        // insert reports false when the entry is already there, meaning that this day still awaits
        // its reply.
        if (!reportsInFlight_.insert(flight).second) continue;
        const uint64_t seconds = storedSeconds(dictionary, day);
        const bool playTime = event == kPlayTimeEvent;
        ZUVStatisticData::defaltStat()->trackEventExcuteResult(
            event, NSString_Extension::stringByUnsignedInt(seconds), Json{{kDayDimension, day}},
            [weak, storeKey, day, seconds, flight, playTime](bool succeeded) {
                // Released on failure too, including a record that could not be signed; otherwise
                // the day would stay blocked until restart.
                if (auto self = weak.lock()) self->reportsInFlight_.erase(flight);
                // The stored seconds stay untouched, so a later trigger sends them again.
                if (!succeeded) return;
                if (playTime)
                    UsageAnalytics::shared()->eventCounter("UMe3017", {{"time", "palyVideoPreAllTime"}},
                                                           static_cast<int64_t>(seconds));
                // A static method, so the deduction happens even when this object is gone by the
                // time of the reply.
                deductReportedSeconds(storeKey, day, seconds);
            });
    }
}
