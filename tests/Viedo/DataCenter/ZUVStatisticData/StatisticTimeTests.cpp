// Use and play seconds per day: the 2 s timer on the virtual clock, the
// folds at the app-state moves, and the report of the stored days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationState.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "NSUserDefaults.h"
#include "StatisticTest.h"
#include "UsageAnalytics.h"

namespace {

// Drives the usage clock through app-state moves on the virtual clock and checks what reaches the
// stored day dictionaries and the server. Seconds first gather in the counters of the shared
// statistic object, are folded into a per-day entry in the user defaults when the app enters the
// background, and leave that store once a report of them is accepted. The tests seed the store
// through `store`, move the state through `app()`, then read the result back with `stored` or from
// the recorded requests with `reportedDays`. The stored keys are days as `yyyyMMdd`, and the tests
// start on 20160615.
class StatisticTimeTest : public StatisticTest {
protected:
    static std::shared_ptr<ZUVStatisticTime> times() { return ZUVStatisticTime::sharedStatisticTime(); }
    static std::shared_ptr<ApplicationState> app() { return ApplicationState::shared(); }
    static Json stored(const char* key) { return NSUserDefaults::standardUserDefaults()->objectForKey(key); }
    static void store(const char* key, const Json& value) {
        NSUserDefaults::standardUserDefaults()->setObject(value, key);
    }
    static void signIn() {
        auto person = ZUVPersonInfo::create();
        person->uid = 5;
        ZUVPersonInfo::setMyself(person);
    }
    // (event, day, value) of each statistics request, in order.
    std::vector<std::vector<std::string>> reportedDays() {
        std::vector<std::vector<std::string>> days;
        // Each query must carry a `custom_dim`, because the fallback text of `queryValue` is not
        // JSON and could not be parsed. The day sits under `s0008` inside it.
        for (const auto& query : statisticsQueries())
            days.push_back({queryValue(query, "e"), Json::parse(queryValue(query, "custom_dim")).value("s0008", ""),
                            queryValue(query, "v")});
        return days;
    }
};

TEST_F(StatisticTimeTest, ACountRunsWhileActiveAndIsFoldedIntoTodayOnEnteringTheBackground) {
    auto statistic = times();
    EXPECT_EQ(statistic->timeAppActive, 2u);  // the timer counts once when it starts
    app()->becomeActive();
    EXPECT_EQ(statistic->timeAppActive, 4u);  // and once more when the app becomes active
    // The counter moves in whole steps of 2, so 1.9 s adds nothing and the remaining 0.1 s
    // completes the step from 4 to 6.
    advance(1.9);
    EXPECT_EQ(statistic->timeAppActive, 4u);
    advance(0.1);
    EXPECT_EQ(statistic->timeAppActive, 6u);

    // The play counter is set by hand, which shows that it is folded under its own key, apart from
    // the use time.
    statistic->timePlayVideo = 3;
    app()->enterBackground();
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160615", 6}}));
    EXPECT_EQ(stored(ZUVStatisticTime::kTimePlayVideoKey), Json({{"20160615", 3}}));
    // The fold empties both counters; otherwise the next one would add the same seconds again.
    EXPECT_EQ(statistic->timeAppActive, 0u);
    EXPECT_EQ(statistic->timePlayVideo, 0u);
    advance(60);
    EXPECT_EQ(statistic->timeAppActive, 0u);  // nothing counts in the background

    app()->becomeActive();
    advance(4);
    app()->enterBackground();
    // The second stretch adds 2 on becoming active and 4 over the 4 s, and the fold adds these 6
    // to the 6 already stored. No play seconds came in, so that entry stays at 3.
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160615", 12}}));
    EXPECT_EQ(stored(ZUVStatisticTime::kTimePlayVideoKey), Json({{"20160615", 3}}));
}

TEST_F(StatisticTimeTest, SecondsFoldedAfterMidnightGoToTheNewDay) {
    // The default start is noon in Beijing, so 12 hours less 10 seconds leaves the clock 10 s
    // before midnight.
    setWallDate(kDefaultStartDate + 12 * 3600 - 10);  // 23:59:50 in Beijing
    store(ZUVStatisticTime::kTimeAppUseKey, {{"20160615", 5}});
    auto statistic = times();
    app()->becomeActive();
    advance(20);
    statistic->timePlayVideo = 7;
    app()->enterBackground();
    // The 24 seconds are 2 from the timer's start, 2 from becoming active and 20 from the advance.
    // The day is taken at the moment of the fold, so even the seconds before midnight land on the
    // 16th, and the entry of the 15th keeps its 5.
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160615", 5}, {"20160616", 24}}));
    EXPECT_EQ(stored(ZUVStatisticTime::kTimePlayVideoKey), Json({{"20160616", 7}}));
}

TEST_F(StatisticTimeTest, AFoldWithoutSecondsRewritesOnlyTheUseEntry) {
    // Stored values of the wrong type show which folds write: an untouched key still holds the
    // text afterwards.
    store(ZUVStatisticTime::kTimePlayVideoKey, "not a dictionary");
    store(ZUVStatisticTime::kTimeAppUseKey, "not a dictionary");
    auto statistic = times();
    // Clears the 2 that the timer counted at its start, so that both folds run with zero seconds.
    statistic->timeAppActive = 0;
    statistic->time_playVideo_update();
    statistic->time_appuse_update();
    EXPECT_EQ(stored(ZUVStatisticTime::kTimePlayVideoKey), "not a dictionary");
    // The use fold writes even a zero and starts from an empty dictionary when the stored value is
    // not one. The play fold leaves its key alone at zero.
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160615", 0}}));
    EXPECT_EQ(statistic->timePlayVideoPrevious(), Json::object());
}

TEST_F(StatisticTimeTest, EachStoredDayIsReportedAndOnlyTheDaysTheServerTookLeave) {
    store(ZUVStatisticTime::kTimePlayVideoKey, {{"20160614", 30}, {"20160615", 12}});
    store(ZUVStatisticTime::kTimeAppUseKey, {{"20160614", 50}, {"20160615", 40}});
    // The server refuses the use time of the 14th.
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/Statistics"), [](const URLRequest& request) {
        // Both parts must match, so the play time of the 14th and the use time of the 15th are
        // still accepted.
        bool refused = request.url.query().find("e=e3018") != std::string::npos &&
                       request.url.query().find("20160614") != std::string::npos;
        return StubbedReply::json({{"errcode", refused ? -1 : 0}});
    });
    times()->reportTimeDataToServe();
    runUntilIdle();

    using Days = std::vector<std::vector<std::string>>;
    // Play days go out before use days, each group in date order, with one request per day.
    EXPECT_EQ(reportedDays(), (Days{{"e3017", "20160614", "30"},
                                    {"e3017", "20160615", "12"},
                                    {"e3018", "20160614", "50"},
                                    {"e3018", "20160615", "40"}}));
    EXPECT_EQ(stored(ZUVStatisticTime::kTimePlayVideoKey), Json::object());
    // A refused day keeps its full value, so a later report can send it again.
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160614", 50}}));
    const UsageAnalytics::Attributes attributes = {{"time", "palyVideoPreAllTime"}};
    // Play seconds are also counted in the usage analytics, one event per day. The two use days
    // add none, although they were sent to the server too.
    EXPECT_EQ(UsageAnalytics::shared()->events(),
              (std::vector<UsageAnalytics::Event>{{UsageAnalytics::Event::Counter, "UMe3017", "", attributes, 30},
                                                  {UsageAnalytics::Event::Counter, "UMe3017", "", attributes, 12}}));
}

TEST_F(StatisticTimeTest, ADayOnItsWayIsNotSentAgainAndSecondsFoldedMeanwhileStay) {
    store(ZUVStatisticTime::kTimeAppUseKey, {{"20160615", 40}});
    StubbedReply slow = StubbedReply::json({{"errcode", 0}});
    // The delay holds the reply back for a second of virtual time, which leaves room to fold more
    // seconds while the request is under way.
    slow.delay = 1;
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), slow);
    signIn();
    auto statistic = times();

    // The configuration reply and becoming active both trigger a report.
    statistic->reportTimeDataToServe();
    app()->becomeActive();
    runUntilIdle();
    // Two triggers, one request: a day whose reply is still awaited is skipped by the second
    // report.
    EXPECT_EQ(stubs->requests().size(), 1u);

    // Four more seconds reach the store before the reply.
    app()->enterBackground();
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160615", 44}}));
    advance(1);
    // The accepted amount is subtracted instead of the day being erased: 44 - 40 = 4. Erasing it
    // would lose the seconds folded after the request left.
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json({{"20160615", 4}}));

    statistic->reportTimeDataToServe();
    advance(1);
    using Days = std::vector<std::vector<std::string>>;
    EXPECT_EQ(reportedDays(), (Days{{"e3018", "20160615", "40"}, {"e3018", "20160615", "4"}}));
    // The second reply takes the remaining 4, and an entry with nothing left is removed, not kept
    // as zero.
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json::object());
}

TEST_F(StatisticTimeTest, BecomingActiveReportsOnlyWithAUserSignedIn) {
    store(ZUVStatisticTime::kTimeAppUseKey, {{"20160614", 8}});
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    // Called for its effect alone: the shared object has to exist before the app becomes active.
    times();
    app()->becomeActive();
    runUntilIdle();
    EXPECT_TRUE(stubs->requests().empty());

    // Folds the 4 seconds counted so far into the 15th, which is why two days are reported below.
    // It also lets the app become active a second time, now with a user.
    app()->enterBackground();
    signIn();
    app()->becomeActive();
    runUntilIdle();
    using Days = std::vector<std::vector<std::string>>;
    EXPECT_EQ(reportedDays(), (Days{{"e3018", "20160614", "8"}, {"e3018", "20160615", "4"}}));
    EXPECT_EQ(stored(ZUVStatisticTime::kTimeAppUseKey), Json::object());
}

}  // namespace
