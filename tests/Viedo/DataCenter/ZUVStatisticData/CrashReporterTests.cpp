// The crash reporter: the files and the post a crash leaves, and the late
// reports after a configuration reply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/ZUVStatisticData/ZUVUncaughtExceptionHandler.h"
#include "LoopbackServer.h"
#include "NSBundle.h"
#include "NSException.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "StatisticTest.h"

namespace {

// Environment variables are used because the child is a separate process and shares no memory with
// the test that started it.
constexpr const char* kChildHomeVariable = "QUAVEL_CRASH_TEST_HOME";
constexpr const char* kChildApiVariable = "QUAVEL_CRASH_TEST_API";

// Most tests hand a caught exception to the handler inside this process; only the death test lets
// a process really end. The handler leaves its state in the documents folder and in the user
// defaults, and the tests read it back from there.
class CrashReporterTest : public StatisticTest {
protected:
    static std::string documentText(const char* name) {
        // A missing file reads as "<missing>", so a comparison fails with a clear text and an
        // absent file is not mistaken for an empty one.
        return NSFileManager::stringContentsAtPath(CrashDocumentPath(name)).value_or("<missing>");
    }
    static bool documentExists(const char* name) { return NSFileManager::fileExistsAtPath(CrashDocumentPath(name)); }

    // A thrown and caught exception, handed to the handler as the process
    // hook would hand it.
    static void crashWith(const std::string& name, const std::string& reason) {
        // Raising and catching, not just constructing, gives the handler an exception that has
        // been through a real throw.
        try {
            NSException::raise(name, reason);
        } catch (const NSException& exception) {
            UncaughtExceptionHandler(exception);
        }
    }

    // The POST bodies the stubs saw for an API path.
    std::vector<Json> postedBodies(const std::string& path) {
        // A request without a body parses as JSON null, so it still counts in the size the tests
        // check.
        std::vector<Json> bodies;
        for (const auto& request : stubs->requests())
            if (request.url.path() == path) bodies.push_back(Json::parse(request.body.readAll().value_or("null")));
        return bodies;
    }

    // A death-test child re-runs the test from its start in a fresh
    // process: the parent's sandbox and server reach it through the
    // environment (set once, by the parent).
    std::pair<std::string, std::string> shareWithChild(const std::string& api) {
        // The last argument, 0, keeps a value that is already set. When the child runs this same
        // line with its own sandbox and server, the call changes nothing and both lookups below
        // return the parent's values.
        setenv(kChildHomeVariable, sandboxHome().c_str(), 0);
        setenv(kChildApiVariable, api.c_str(), 0);
        return {std::getenv(kChildHomeVariable), std::getenv(kChildApiVariable)};
    }
    void TearDown() override {
        // Without this, a later test in the same process would find the variables set and be given
        // this test's sandbox and server.
        unsetenv(kChildHomeVariable);
        unsetenv(kChildApiVariable);
        StatisticTest::TearDown();
    }
    // In the child: the parent's sandbox and server, the test's settings.
    static void becomeChild(const std::string& home, const std::string& api) {
        // The reset comes before the overrides so that it cannot discard them. The sandbox home is
        // switched before the handler writes its files, or the parent would look for them in the
        // wrong place.
        SingletonRegistry::reset();
        Sandbox::setHome(home);
        Settings::sharedSettings()->setOverride(SettingsKey::requestSignSalt, kSalt);
        Settings::sharedSettings()->setOverride(SettingsKey::statSignKey, kStatKey);
        Settings::sharedSettings()->setOverride(SettingsKey::apiBaseProduction, api);
        NSBundle::mainBundle()->setInfoValue("CFBundleShortVersionString", kVersion);
    }
};

// Nothing can catch an exception leaving a noexcept function.
void crashWithoutCatching(const std::function<void()>& body) noexcept { body(); }

// The death statement runs in the child and everything after it in the parent, so the checks see
// only what outlived the process: files, user defaults and the request the server recorded.
TEST_F(CrashReporterTest, AnUncaughtExceptionLeavesBothFilesAndOneSynchronousPostBeforeTheProcessEnds) {
    stubs.reset();  // the wire: the child posts to this server
    LoopbackServer server;
    server.replyJson("POST", "/qvapi/ReportCrashLog", R"({"errcode":0})");
    const auto [home, api] = shareWithChild(server.url("/qvapi"));
    // The empty pattern accepts any output on stderr; the only demand is that the process dies.
    EXPECT_DEATH(
        {
            becomeChild(home, api);
            InstallUncaughtExceptionHandler();
            crashWithoutCatching([] { NSException::raise(NSRangeException, "index 5 beyond bounds [0 .. 2]"); });
        },
        "");

    // The first line joins app version, local time and title with "#". The name, the reason and
    // the call stack follow, each under its own label.
    const std::string head = "iOS_version2.3.8#2016-06-15 12:00:00#=============异常崩溃报告=============\n"
                             "name:\nNSRangeException\nreason:\nindex 5 beyond bounds [0 .. 2]\ncallStackSymbols:\n";
    const std::string crashText = documentText(kCrashLogFileName);
    EXPECT_EQ(crashText.substr(0, head.size()), head);
    EXPECT_GT(crashText.size(), head.size());  // the call stack follows
    EXPECT_EQ(documentText(kCrashReasonFileName), "index 5 beyond bounds [0 .. 2]");
    auto defaults = NSUserDefaults::create();  // as the child left them
    EXPECT_EQ(defaults->integerForKey(kCrashCountKey), 1);
    EXPECT_EQ(defaults->doubleForKey(kCrashTimeKey), kDefaultStartDate);

    // The process is gone by now, so the request can be here only if the handler waited for it to
    // be sent.
    ASSERT_EQ(server.requestCount(), 1u);
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/qvapi/ReportCrashLog");
    // Parsing without exceptions turns a malformed body into a value that the next line reports
    // along with the raw text.
    Json body = Json::parse(request.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << request.body;
    // The dimensions travel as a string that itself holds JSON, so they are parsed a second time.
    EXPECT_EQ(Json::parse(body.value("custom_dim", "null")), Json({{"crashlog", crashText}}));
    // A crash record has no event name and therefore gets logtype 0. With nobody signed in, it is
    // signed with the uid text "-1".
    EXPECT_FALSE(body.contains("e"));
    EXPECT_EQ(body["logtype"], 0);
    EXPECT_EQ(body["sign"], expectedSign(body.value("custom_dim", ""), "-1"));
}

// Runs the whole cycle: the second crash overwrites the files of the first, the count goes up, and
// successful late reports clear files, count and time.
TEST_F(CrashReporterTest, TwoCrashesKeepTheSecondAndCountTwoUntilTheLateReportsGoThrough) {
    stubs->stub(RequestStubs::pathIs("/qvapi/ReportCrashLog", "POST"), StubbedReply::json({{"errcode", 0}}));
    crashWith(NSGenericException, "first");
    // The loop has not been run yet, so a request seen here was made inside the handler itself.
    EXPECT_EQ(stubs->requests().size(), 1u);  // posted at once, on this thread
    advance(3600);
    ZUVLoginToken::setclientTimeAndServerTimeOffset(100);
    crashWith(NSInvalidArgumentException, "second");
    EXPECT_EQ(stubs->requests().size(), 2u);
    EXPECT_EQ(documentText(kCrashReasonFileName), "second");
    // The log is dated by the device clock, 12:00:00 plus 3600 seconds; the offset of 100 seconds
    // does not show in it.
    EXPECT_NE(documentText(kCrashLogFileName).find("#2016-06-15 13:00:00#"), std::string::npos);
    EXPECT_EQ(GetCrashCount(), 2);
    // The saved crash time does include the server offset: 1465963200 + 3600 + 100 = 1465966900.
    EXPECT_EQ(SavedCrashTimeString(), "1465966900.000000");

    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/ReportCrashLogLate", "POST"), StubbedReply::json({{"errcode", 0}}));
    // Moves the clock on, so that the time of the report can be told from the time of the crash.
    advance(60);
    // Read before reporting, because a successful late report deletes the file.
    const std::string crashText = documentText(kCrashLogFileName);
    ReportSavedCrashReason();
    ReportSavedCrashLog();
    runUntilIdle();

    auto queries = statisticsQueries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queryValue(queries[0], "e"), "e3003");
    // The value of the event is the number of crashes since the last successful report. The date
    // in its dimensions is 13:01:00, when the report was made, not 13:00:00, when the crash
    // happened.
    EXPECT_EQ(queryValue(queries[0], "v"), "2");
    EXPECT_EQ(Json::parse(queryValue(queries[0], "custom_dim")),
              Json({{"s0001", "iOS_version2.3.8#2016-06-15 13:01:00#second"}}));
    auto late = postedBodies("/qvapi/ReportCrashLogLate");
    ASSERT_EQ(late.size(), 1u);
    // The late log carries the saved crash time in whole seconds, so the server can date the crash
    // although the post comes later.
    EXPECT_EQ(late[0]["crash_ts"], "1465966900");
    EXPECT_EQ(Json::parse(late[0].value("custom_dim", "null")), Json({{"crashlog", crashText}}));
    EXPECT_FALSE(late[0].contains("e"));
    EXPECT_FALSE(late[0].contains("v"));

    EXPECT_FALSE(documentExists(kCrashReasonFileName));
    EXPECT_FALSE(documentExists(kCrashLogFileName));
    EXPECT_EQ(GetCrashCount(), 0);
    EXPECT_EQ(SavedCrashTimeString(), "0.000000");
}

// An empty call stack makes the handler stop before it writes, counts or posts.
TEST_F(CrashReporterTest, AnExceptionWithoutACallStackLeavesNothing) {
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    NSException exception(NSGenericException, "no stack");
    exception.setCallStackSymbols({});
    UncaughtExceptionHandler(exception);
    EXPECT_FALSE(documentExists(kCrashLogFileName));
    EXPECT_FALSE(documentExists(kCrashReasonFileName));
    EXPECT_EQ(GetCrashCount(), 0);
    EXPECT_TRUE(stubs->requests().empty());
}

// On this day the calendar year is 2018 while the week-based year is already 2019, so a date
// format that uses the week-based year would print the wrong one.
TEST_F(CrashReporterTest, ACrashAtTheEndOfDecemberIsDatedInItsCalendarYear) {
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    setWallDate(1546221600);  // Monday 2018-12-31 10:00 in Beijing, in the first week of 2019
    crashWith(NSGenericException, "late in the year");
    // A search limited to position 0 is a test for a prefix: the result is 0 only if the text
    // begins with this head.
    EXPECT_EQ(documentText(kCrashLogFileName).rfind("iOS_version2.3.8#2018-12-31 10:00:00#", 0), 0u);
}

// Covers two ways to fail: the server answers the reason with errcode -2, and the log never
// reaches it. In both the saved state must stay, or the crash would be lost.
TEST_F(CrashReporterTest, RefusedOrFailedLateReportsKeepTheirFilesForTheNextReply) {
    stubs->stub(RequestStubs::pathIs("/qvapi/ReportCrashLog", "POST"),
                StubbedReply::failure(URLErrorKind::TimedOut));
    // The immediate post times out, yet the files, the count and the time are still kept, as the
    // checks below show.
    crashWith(NSGenericException, "boom");
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", -2}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/ReportCrashLogLate", "POST"),
                StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    ReportSavedCrashReason();
    ReportSavedCrashLog();
    runUntilIdle();
    EXPECT_EQ(documentText(kCrashReasonFileName), "boom");
    EXPECT_TRUE(documentExists(kCrashLogFileName));
    EXPECT_EQ(GetCrashCount(), 1);
    EXPECT_EQ(SavedCrashTimeString(), "1465963200.000000");
}

// Two configuration replies can each start the late reports. The second must notice that the first
// is still under way, since the files remain on disk until a reply arrives.
TEST_F(CrashReporterTest, AReportOnItsWayIsNotSentTwice) {
    stubs->stub(RequestStubs::pathIs("/qvapi/ReportCrashLog", "POST"), StubbedReply::json({{"errcode", 0}}));
    crashWith(NSGenericException, "boom");
    StubbedReply slow = StubbedReply::json({{"errcode", 0}});
    // The delay holds the replies back past the first run of the loop, so both rounds fall while
    // the reports are pending.
    slow.delay = 1;
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), slow);
    stubs->stub(RequestStubs::pathIs("/qvapi/ReportCrashLogLate", "POST"), slow);
    for (int reply = 0; reply < 2; ++reply) {  // the launch controller's and the data centre's handling
        ReportSavedCrashReason();
        ReportSavedCrashLog();
    }
    runUntilIdle();
    EXPECT_EQ(statisticsQueries().size(), 1u);
    EXPECT_EQ(postedBodies("/qvapi/ReportCrashLogLate").size(), 1u);
    // One second brings the delayed replies in, and only then are the files deleted.
    advance(1);
    EXPECT_FALSE(documentExists(kCrashReasonFileName));
    EXPECT_FALSE(documentExists(kCrashLogFileName));
}

// The two late reports do not depend on each other: with no reason file no event is sent and the
// count of 3 goes to 0, while the log is still posted and removed.
TEST_F(CrashReporterTest, WithoutASavedReasonTheCountIsResetAndTheLogStillGoes) {
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    ASSERT_TRUE(NSFileManager::writeAtomically(CrashDocumentPath(kCrashLogFileName), std::string("old crash")));
    SetCrashCount(3);
    ReportSavedCrashReason();
    ReportSavedCrashLog();
    runUntilIdle();
    EXPECT_EQ(GetCrashCount(), 0);
    EXPECT_TRUE(statisticsQueries().empty());
    auto late = postedBodies("/qvapi/ReportCrashLogLate");
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0]["crash_ts"], "0");  // no crash time was saved
    EXPECT_FALSE(documentExists(kCrashLogFileName));
}

}  // namespace
