#pragma once
// How long the app is used and how many seconds of video are played, per
// calendar day, and the time stamps of the launch steps.
//
// A repeating 2 s timer on the main run loop counts use seconds while the
// app is active; every start of the timer counts one step at once. The
// player adds play seconds to `timePlayVideo`. Entering the background
// stops the timer and folds both counters into today's entries of two
// user-defaults dictionaries ("_key_time_appuse", "_key_time_playVideo",
// day key "yyyyMMdd" of the local date of the fold). Stored days are
// reported as "e3018" (use) and "e3017" (play) after every configuration
// reply and whenever the app becomes active with a user signed in; a day
// leaves the store only when the server took it. A day whose report is
// still on its way is not sent again by a second trigger, and seconds
// folded meanwhile stay stored for the next report.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Json.h"
#include "NSObject.h"
#include "NSTimer.h"

class ZUVStatisticTime : public NSObject {
public:
    static constexpr double kUseTimerInterval = 2.0;
    static constexpr const char* kTimePlayVideoKey = "_key_time_playVideo";
    static constexpr const char* kTimeAppUseKey = "_key_time_appuse";

    static std::shared_ptr<ZUVStatisticTime> sharedStatisticTime();
    static std::shared_ptr<ZUVStatisticTime> create() { return createObject<ZUVStatisticTime>(); }
    bool init() override;
    ~ZUVStatisticTime() override;

    // Launch time stamps, seconds since 1970 (set by the launch flow).
    double launchStartTs = 0;
    double tokenStartTs = 0;
    double tokenEndTs = 0;
    double advStartTs = 0;
    double advEndTs = 0;
    double launchEndTs = 0;

    // Seconds counted since the last fold.
    uint64_t timePlayVideo = 0;
    uint64_t timeAppActive = 0;
    const std::shared_ptr<NSTimer>& timerAppActive() const { return timer_; }

    void reportTimeDataToServe();

    // The stored dictionaries (day key -> seconds); empty when none.
    Json timePlayVideoPrevious() const;
    Json timeAppUsePrevious() const;
    static Json dictInfoForTimeForKey(const std::string& key);

    void time_playVideo_update();
    void time_appuse_update();
    void resetTimePlayVideoKey(const std::string& day);
    void resetTimeAppUseByKey(const std::string& day);
    void resetTimePlayVideo();
    void resetTimeAppUse();
    // Today's day key.
    static std::string keyUpdate();

    void addTimer();
    void removeTimer();
    void addTimeCount();
    void appEnterBackground();
    void appBecomeActive();

private:
    // Sends each stored day of `storeKey` as `event`; a day the server took
    // loses the seconds that were sent.
    void reportStoredDays(const std::string& storeKey, const std::string& event);
    // Subtracts what was reported from the day's entry, removing the entry
    // when nothing is left.
    static void deductReportedSeconds(const std::string& storeKey, const std::string& day, uint64_t seconds);
    static void removeDay(const std::string& storeKey, const std::string& day);
    static void storeDictionary(const std::string& storeKey, const Json& dictionary);

    std::shared_ptr<NSTimer> timer_;
    // "<store key>/<day>" of the reports on their way.
    std::set<std::string> reportsInFlight_;
};
