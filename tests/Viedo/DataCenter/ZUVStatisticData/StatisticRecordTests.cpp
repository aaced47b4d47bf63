// Analytics records: what goes on the wire, the sign, the verdict handed to
// callers, and the device facts the record carries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "DeviceFacts.h"
#include "LoopbackServer.h"
#include "StatisticTest.h"

namespace {

using StatisticRecordTest = StatisticTest;

// The recorder is fetched anew for each use, so a test does not hold on to one across calls.
std::shared_ptr<ZUVStatisticData> statRecorder() { return ZUVStatisticData::defaltStat(); }

// Signing in means replacing the shared person; that uid then appears in the uid and myuid fields
// of a record and in its sign.
void signInStatUser(int64_t uid) {
    auto person = ZUVPersonInfo::create();
    person->uid = uid;
    ZUVPersonInfo::setMyself(person);
}

// Runs over a loopback server, so that the encoding of the query is checked as it travels and not
// as the client holds it.
TEST_F(StatisticRecordTest, AnEventArrivesAsOneSignedGetWithEveryFieldInOrder) {
    LoopbackServer server;
    sendRequestsTo(server);
    server.replyJson("GET", "/qvapi/Statistics", R"({"errcode":0})");
    // A fixed interface list makes the ip field predictable; otherwise it would depend on the
    // machine running the test.
    DeviceFacts::shared()->setSystemInterfaces(
        DeviceFacts::InterfaceList{*InterfaceAddress::make("eth0", "10.0.0.2")});
    signInStatUser(42);

    // The position helper joins its parts with "#" and the route helper with "_": "A07" and 12
    // give "A07#12", "A09" and "A12" give "A09_A12".
    statRecorder()->trackEvent("e3001", "好 a&b", FormatStatPosition("A07", 12), JoinStatRoute("A09", "A12"),
                               {{"s0001", "x y"}, {"s0002", 3}});
    runUntilIdle();

    ASSERT_EQ(server.requestCount(), 1u);
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/qvapi/Statistics");
    // Checked on the raw query: an unescaped "#" would begin a URL fragment, and whatever came
    // after it would not reach the server.
    EXPECT_NE(request.query.find("pos=A07%2312"), std::string::npos) << request.query;
    const std::string dimensions = R"({"s0001":"x y","s0002":3})";
    // The pairs are in alphabetical order by key, and the comparison covers order, values and
    // completeness at once. An additional field therefore needs an entry here in its sorted place.
    const QueryPairs expected = {
        {"appv", kVersion},
        {"channel", "1"},
        {"custom_dim", dimensions},
        {"did", storedDeviceId()},
        {"did2", DeviceFacts::shared()->advertisingIdentifier()},
        {"e", "e3001"},
        {"ip", "10.0.0.2"},
        {"logtype", "1"},
        {"myuid", "42"},
        {"os", DeviceFacts::shared()->systemVersion()},
        {"pos", "A07#12"},
        {"route", "A09_A12"},
        {"sign", expectedSign(dimensions, "42")},
        {"terminal", "wkt_ios"},
        {"uid", "42"},
        {"uuid", ""},
        {"v", "好 a&b"},
    };
    EXPECT_EQ(queryPairs(request.query), expected);
    // Makes sure the did field above was not matched as one empty value against another.
    EXPECT_FALSE(storedDeviceId().empty());
}

// Walks through the choices that shape a record: signed in or not, with or without an event, and
// dimensions that are absent, empty or filled.
TEST_F(StatisticRecordTest, TheSignAndLogTypeFollowTheUidDimensionsAndEvent) {
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    // Two texts are kept for one user because a missing sign-in is written in two ways: uid
    // becomes "-1" while myuid becomes "0".
    struct Case {
        int64_t uid;  // 0: nobody signed in
        std::optional<std::string> event;
        Json dimensions;
        std::string uidText, myuid, logtype;
        std::optional<std::string> dimensionsText;  // nullopt: no custom_dim key
    };
    // The log type follows the event: e3001 gives 1, the three e10xx events give 4 and no event
    // gives 0. Null dimensions leave the key out, whereas an empty object is sent as "{}". In the
    // last case the keys b and a come out sorted, so the sign covers the text beginning with "a".
    const std::vector<Case> cases = {
        {0, "e3001", nullptr, "-1", "0", "1", std::nullopt},
        {0, "e1001", Json::object(), "-1", "0", "4", "{}"},
        {7, "e1002", {{"s0008", "20160615"}}, "7", "7", "4", R"({"s0008":"20160615"})"},
        {7, "e1003", nullptr, "7", "7", "4", std::nullopt},
        {7, std::nullopt, {{"b", 1}, {"a", "中"}}, "7", "7", "0", R"({"a":"中","b":1})"},
    };
    for (const auto& c : cases) {
        // The stubs keep every request made so far in the test, so each pass looks only at those
        // after this index.
        const std::size_t before = stubs->requests().size();
        // The person is set in both branches because the user of the previous case would otherwise
        // remain signed in.
        if (c.uid) signInStatUser(c.uid);
        else ZUVPersonInfo::setMyself(nullptr);
        statRecorder()->trackEvent(c.event, std::nullopt, c.dimensions);
        runUntilIdle();
        auto queries = statisticsQueries(before);
        ASSERT_EQ(queries.size(), 1u);
        const auto& query = queries[0];
        const std::string label = c.event.value_or("no event") + " uid " + c.uidText;
        EXPECT_EQ(queryValue(query, "uid"), c.uidText) << label;
        EXPECT_EQ(queryValue(query, "myuid"), c.myuid) << label;
        EXPECT_EQ(queryValue(query, "logtype"), c.logtype) << label;
        EXPECT_EQ(hasKey(query, "e"), c.event.has_value()) << label;
        // The event is recorded without a value, and such a record has no v key at all.
        EXPECT_FALSE(hasKey(query, "v")) << label;
        EXPECT_EQ(hasKey(query, "custom_dim"), c.dimensionsText.has_value()) << label;
        if (c.dimensionsText) {
            EXPECT_EQ(queryValue(query, "custom_dim"), *c.dimensionsText) << label;
        }
        // Without dimensions the sign is made over an empty text in their place; the uid part is
        // the "-1" form, not the "0" one.
        EXPECT_EQ(queryValue(query, "sign"), expectedSign(c.dimensionsText.value_or(""), c.uidText)) << label;
    }
}

// A reply counts as success only if it can be read as JSON and has errcode 0. A refusal, a
// transport error and an HTML page all give the caller false.
TEST_F(StatisticRecordTest, TheVerdictIsYesOnlyWhenTheServerTookTheRecord) {
    struct Case {
        StubbedReply reply;
        bool verdict;
    };
    const std::vector<Case> cases = {
        {StubbedReply::json({{"errcode", 0}}), true},
        {StubbedReply::json({{"errcode", -3}, {"errmsg", "no"}}), false},
        {StubbedReply::failure(URLErrorKind::TimedOut), false},
        {StubbedReply::bytes("not json", "text/html"), false},
    };
    for (const auto& c : cases) {
        // The stubs are cleared so that only this case's reply can answer; the list of requests is
        // still measured from a fresh starting index.
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), c.reply);
        const std::size_t before = stubs->requests().size();
        std::vector<bool> verdicts;
        statRecorder()->trackEventExcuteResult("e3017", "10", {{"s0008", "20160615"}},
                                       [&](bool succeeded) { verdicts.push_back(succeeded); });
        statRecorder()->trackEventExcuteResult("e3018", "10", nullptr, nullptr);  // a missing block is not called
        runUntilIdle();
        // Comparing the whole list also checks that the block is called once, not merely with the
        // right value.
        EXPECT_EQ(verdicts, std::vector<bool>{c.verdict});
        // Both records go out, including the one without a block, so a missing block affects only
        // the notification and not the sending.
        EXPECT_EQ(stubs->requests().size(), before + 2);
    }
}

// Exercises each way of recording, with and without a callback. The ones with a callback must
// still answer, since a caller may be waiting for it.
TEST_F(StatisticRecordTest, WithoutTheSigningConstantNothingIsSentAndCallersHearOfAFailure) {
    setSetting(SettingsKey::statSignKey, "");
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    std::vector<bool> verdicts;
    statRecorder()->trackEvent("e3001", "1");
    statRecorder()->trackEventExcuteResult("e3003", "1", {{"s0001", "r"}}, [&](bool ok) { verdicts.push_back(ok); });
    statRecorder()->trackEventExcuteResult(std::nullopt, std::nullopt, {{"crashlog", "c"}},
                                   [&](bool ok) { verdicts.push_back(ok); });
    statRecorder()->trackCrashLog({{"crashlog", "c"}}, "c");
    Call call;
    statRecorder()->trackEventCompletion("e3001", "1", nullptr, call.completion());
    runUntilIdle();
    EXPECT_TRUE(stubs->requests().empty());
    // One false comes from each of the two calls that take a verdict block; the plain event and
    // the crash log have nobody to tell.
    EXPECT_EQ(verdicts, (std::vector<bool>{false, false}));
    ASSERT_EQ(call.completions, 1);
    EXPECT_FALSE(call.success);
}

// The data manager itself sends the event after the reply to the GET, so the test only makes the
// GET and looks for what follows.
TEST_F(StatisticRecordTest, OnlyASuccessfulFavourOrLikeGetSendsItsEvent) {
    struct Case {
        std::string key;
        StubbedReply reply;
        std::optional<std::string> event;
    };
    const std::vector<Case> cases = {
        {"VideoFavor", StubbedReply::json({{"errcode", 0}}), "e3008"},
        {"LikeVideo", StubbedReply::json({{"errcode", 0}}), "e3021"},
        {"VideoFavor", StubbedReply::json({{"errcode", -5}}), std::nullopt},
        {"LikeVideo", StubbedReply::failure(URLErrorKind::NotConnectedToInternet), std::nullopt},
    };
    for (const auto& c : cases) {
        // The same key appears with different replies in different cases, so the stubs are
        // replaced on each pass.
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/" + c.key), c.reply);
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
        const std::size_t before = stubs->requests().size();
        Call call;
        // The token is passed along with the video id, but only the id, 9001, becomes the value of
        // the event.
        ZUVDataManager::sharedDataManager()->getDataFromKey(c.key, {{"vid", 9001}, {"token", "t"}},
                                                            call.completion());
        runUntilIdle();
        ASSERT_EQ(call.completions, 1) << c.key;
        auto queries = statisticsQueries(before);
        // A refused or failed call must leave no event behind, or the statistics would count an
        // action that did not take place.
        if (!c.event) {
            EXPECT_TRUE(queries.empty()) << c.key;
            continue;
        }
        ASSERT_EQ(queries.size(), 1u) << c.key;
        EXPECT_EQ(queryValue(queries[0], "e"), *c.event);
        EXPECT_EQ(queryValue(queries[0], "v"), "9001");
    }
}

// Showing and clicking use separate events and separate URL lists, and the request id of the ad is
// the value in both.
TEST_F(StatisticRecordTest, APartnerAdSendsItsEventThenCallsEachOfItsTrackingUrls) {
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    stubs->stub(RequestStubs::urlStartsWith("https://track.adpartner.test/"), StubbedReply::bytes("OK"));
    stubs->stub(RequestStubs::urlStartsWith("https://track.adpartner.test/show?n=2"),
                StubbedReply::failure(URLErrorKind::CannotConnectToHost));  // ignored
    auto ad = ZUVLaunchAdInfo::create();
    ad->isTouTiaoAd = true;
    ad->requestId = "rq-77";
    ad->showUrls = {"https://track.adpartner.test/show?n=1", "https://track.adpartner.test/show?n=2"};
    ad->clickUrls = {"https://track.adpartner.test/click?n=1"};

    struct Case {
        std::function<void()> track;
        std::string event;
        std::vector<std::string> urls;
    };
    // The lambdas capture the ad by reference and run within this test, so it outlives them. The
    // URL lists are copied into the cases.
    const std::vector<Case> cases = {
        {[&] { statRecorder()->trackToutiaoAdShowInfo(ad); }, "e3038", ad->showUrls},
        {[&] { statRecorder()->trackToutiaoAdClickedInfo(ad); }, "e3039", ad->clickUrls},
    };
    for (const auto& c : cases) {
        const std::size_t before = stubs->requests().size();
        c.track();
        runUntilIdle();
        auto requests = stubs->requests();
        // One event plus one call per URL: showing the ad adds three requests and clicking it adds
        // two.
        ASSERT_EQ(requests.size(), before + 1 + c.urls.size()) << c.event;
        auto queries = statisticsQueries(before);
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queryValue(queries[0], "e"), c.event);
        EXPECT_EQ(queryValue(queries[0], "v"), "rq-77");
        EXPECT_FALSE(hasKey(queries[0], "custom_dim"));
        for (std::size_t i = 0; i < c.urls.size(); ++i) {
            // The event is at index before, so the tracking calls start one further on and keep
            // the order of the list, unchanged down to the query.
            EXPECT_EQ(requests[before + 1 + i].url.absoluteString(), c.urls[i]);
            EXPECT_EQ(requests[before + 1 + i].httpMethod, "GET");
        }
    }
}

// The steps are differences between the shared time stamps: 1000.5 - 1000 = 0.5, 1001.5 - 1000.5 =
// 1.0 and 1003.25 - 1001.5 = 1.75. The chosen numbers are exact in binary, so the doubles can be
// compared for equality.
TEST_F(StatisticRecordTest, LaunchDurationsNameOnlyTheStepsThatHappened) {
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    auto times = ZUVStatisticTime::sharedStatisticTime();
    times->launchStartTs = 1000.0;
    times->tokenStartTs = 1000.5;
    times->tokenEndTs = 1001.5;
    times->launchEndTs = 1003.25;
    struct Case {
        bool guide;
        double advStart, advEnd;
        Json dimensions;
    };
    // Equal start and end times mean there was no ad request, so the first case has no ad steps.
    // With a guide, the ad steps are left out even though their times differ, and the last step is
    // named after the guide. That last step is counted from the end of the token step, so in the
    // second case it includes the ad's time.
    const std::vector<Case> cases = {
        {false, 1001.5, 1001.5, {{"launchBeginToTokenBegin", 0.5}, {"tokenDuration", 1.0}, {"tokenEndToLaunchEnd", 1.75}}},
        {false, 1002.0, 1002.5,
         {{"launchBeginToTokenBegin", 0.5},
          {"tokenDuration", 1.0},
          {"tokenEndToAdvReqBegin", 0.5},
          {"advReqDuration", 0.5},
          {"tokenEndToLaunchEnd", 1.75}}},
        {true, 1002.0, 1002.5, {{"launchBeginToTokenBegin", 0.5}, {"tokenDuration", 1.0}, {"tokenEndToGuide", 1.75}}},
    };
    for (const auto& c : cases) {
        const std::size_t before = stubs->requests().size();
        // The time object is shared, so both ad times are rewritten on each pass and none is left
        // over from the case before.
        times->advStartTs = c.advStart;
        times->advEndTs = c.advEnd;
        statRecorder()->trackAppLaunchDurationWithGuide(c.guide);
        runUntilIdle();
        auto queries = statisticsQueries(before);
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queryValue(queries[0], "e"), "e3041");
        // The value is the whole launch, 1003.25 - 1000 = 3.25 seconds, written with six decimals
        // and the same whether or not an ad was requested.
        EXPECT_EQ(queryValue(queries[0], "v"), "3.250000");
        EXPECT_EQ(Json::parse(queryValue(queries[0], "custom_dim")), c.dimensions);
    }
}

// An IPv6 address on eth0 wins over an IPv4 one listed before it, and in these cases even a
// link-local address does. An address on eth0 goes before one on wwan0, which is used when eth0
// has none. Loopback does not count, so a list with nothing else gives "error".
TEST_F(StatisticRecordTest, TheClientAddressPrefersAGlobalIPv6AddressOfTheTwoInterfaces) {
    auto address = [](const char* name, const char* text) { return *InterfaceAddress::make(name, text); };
    struct Case {
        // An absent list stands for a failed lookup and differs from a list without a usable
        // address, though both give the same answer.
        std::optional<DeviceFacts::InterfaceList> interfaces;  // with this machine's names
        std::string answer;
    };
    const std::vector<Case> cases = {
        {DeviceFacts::InterfaceList{address("eth0", "10.0.0.2"), address("eth0", "2001:db8::5")}, "2001:db8::5"},
        {DeviceFacts::InterfaceList{address("eth0", "10.0.0.2"), address("eth0", "fe80::1")}, "fe80::1"},
        {DeviceFacts::InterfaceList{address("eth0", "2001:db8::5"), address("wwan0", "10.1.1.1")}, "2001:db8::5"},
        {DeviceFacts::InterfaceList{address("lo", "127.0.0.1"), address("wwan0", "10.1.1.1")}, "10.1.1.1"},
        {DeviceFacts::InterfaceList{address("lo", "127.0.0.1")}, "error"},
        {std::nullopt, "error"},
    };
    for (const auto& c : cases) {
        DeviceFacts::shared()->setSystemInterfaces(c.interfaces);
        EXPECT_EQ(ZUVStatisticData::getClientIP(), c.answer);
    }
}

// An identifier outside the table, such as "iPhone9,3", is returned unchanged, so a newer device
// can still be told apart in the records. Only an empty identifier becomes "Unknown Device".
TEST_F(StatisticRecordTest, TheDeviceModelNamesKnownIdentifiersOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"iPad3,6", "iPad 4"},         {"iPhone9,3", "iPhone9,3"}, {"iPhone8,4", "iPhone SE"},
        {"x86_64", "iPhone Simulator"}, {"iPod7,1", "iPod Touch 6G"}, {"", "Unknown Device"},
    };
    for (const auto& [identifier, name] : cases) {
        DeviceFacts::shared()->setMachineIdentifier(identifier);
        EXPECT_EQ(ZUVStatisticData::deviceModel(), name) << identifier;
    }
}

}  // namespace
