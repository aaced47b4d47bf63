/*
 * Checks what the client does with a reply once it has arrived: it is split into success flag,
 * code, message and data, certain codes change the login state or the server clock, and failures
 * are counted by API path. Some tests feed a reply straight into resultChangeObject; others send
 * stubbed requests through the data manager, where the completion runs after the side effects.
 * Login state, clock offset and failure counters are shared, so a test sets them before it checks
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonBytes.h"
#include "NSNotificationCenter.h"
#include "URLError.h"

namespace {

using BaseClientReplyTest = ApiClientTest;

TEST_F(BaseClientReplyTest, TheReplyStepReadsAnyReplyWithoutTrustingIt) {
    struct Case {
        Json reply;
        bool success;
        int64_t errcode;
        Json errmsg;
        Json dataOriginal;
    };
    // Code 0 alone does not mean success: an array or a plain text also yields 0, but only an
    // object can succeed. An object without a code does succeed, and the string "3" is read as 3.
    // When the reply is no object, all of it becomes the data, even bytes that cannot be parsed.
    const std::vector<Case> cases = {
        {{{"errcode", 0}, {"data", {{"a", 1}}}}, true, 0, nullptr, {{"a", 1}}},
        {{{"data", Json::array()}}, true, 0, nullptr, Json::array()},
        {{{"errcode", "3"}, {"errmsg", "busy"}}, false, 3, "busy", nullptr},
        {{{"errcode", 5}, {"errmsg", 12}, {"data", nullptr}}, false, 5, 12, nullptr},
        {Json::array({1, 2}), false, 0, nullptr, Json::array({1, 2})},
        {"text", false, 0, nullptr, "text"},
        {JsonBytes::fromBytes(R"({"errcode":4,"data":[7]})"), false, 4, nullptr, Json::array({7})},
        {JsonBytes::fromBytes("not json"), false, 0, nullptr, JsonBytes::fromBytes("not json")},
    };
    for (const auto& c : cases) {
        auto client = ZUVBaseClient::create();
        client->resultChangeObject(c.reply);
        const auto& result = *client->result();
        EXPECT_EQ(result.success, c.success) << c.reply.dump();
        EXPECT_EQ(result.errcode, c.errcode) << c.reply.dump();
        EXPECT_EQ(result.errmsg, c.errmsg) << c.reply.dump();
        EXPECT_EQ(result.dataOriginal(), c.dataOriginal) << c.reply.dump();
        // This step fills only the raw values; the converted data stays null.
        EXPECT_TRUE(result.data.isNull());
    }
}

TEST_F(BaseClientReplyTest, TheReplyIsKeptOnceWithItsDataSharedNotCopied) {
    auto client = ZUVBaseClient::create();
    client->resultChangeObject(JsonBytes::fromBytes(R"({"errcode":0,"time":9,"data":{"list":[1,2,3]}})"));
    auto result = client->result();
    EXPECT_EQ(result->dataResponse(), (Json{{"errcode", 0}, {"time", 9}, {"data", {{"list", {1, 2, 3}}}}}));
    // Comparing addresses rather than values proves that the data is a part of the kept reply and
    // not a second copy of it.
    EXPECT_EQ(&result->dataOriginal(), &result->dataResponse().at("data"));

    // The data outlives every other holder of the reply.
    Json data = result->dataOriginal();
    // The result has to keep the reply alive by itself, because callers may hold it after the
    // client is gone.
    client.reset();
    EXPECT_EQ(result->dataOriginal(), data);

    // Set on their own, each keeps its own value.
    result->setDataResponse({{"errcode", 1}});
    // The data was a part of the reply that has just been replaced, yet it must keep its old value
    // instead of following the new reply.
    EXPECT_EQ(result->dataOriginal(), data);
    result->setDataOriginal("text");
    EXPECT_EQ(result->dataOriginal(), "text");
    EXPECT_EQ(result->dataResponse(), (Json{{"errcode", 1}}));
}

// Code -7 ends the login before the caller hears of it, so a completion already sees the
// signed-out state and no token, neither current nor stored.
TEST_F(BaseClientReplyTest, ErrcodeMinusSevenSignsTheUserOutBeforeTheCompletion) {
    ZUVLoginToken::setLoginToken("tok-7", 42);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    std::vector<std::string> order;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUVLoginToken::kLoginOutNotification, nullptr, [&](const auto&) { order.push_back("signed out"); });
    stubs->stub(RequestStubs::pathIs("/qvapi/GetUserCoins"), StubbedReply::json({{"errcode", -7}}));
    ZUVDataManager::sharedDataManager()->getDataFromKey("GetUserCoins", {}, [&](bool success, const auto& result,
                                                                               const auto&) {
        order.push_back("completion");
        // The two flags differ: the first says that an exchange with the server took place, the
        // one in the result says whether the server accepted the call.
        EXPECT_TRUE(success);
        EXPECT_FALSE(result->success);
        EXPECT_FALSE(ZUVLoginToken::getLoginState());
        EXPECT_FALSE(ZUVLoginToken::getToken());
        EXPECT_FALSE(ZUVLoginToken::storedLoginToken());
    });
    runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"signed out", "completion"}));
    EXPECT_EQ(ZUVDataManager::sharedDataManager()->apiFailedInfo(), Json({{"GetUserCoins", 1}}));
}

TEST_F(BaseClientReplyTest, ErrcodeMinusTwelveSetsTheServerClockInWholeSeconds) {
    const double now = QuavelTest::kDefaultStartDate;
    struct Case {
        double serverTime;
        int64_t offset;
    };
    // The offset is server time minus client time, cut towards zero: 100.4 gives 100, and -100.4
    // gives -100 where rounding down would give -101. A difference under one second gives 0.
    for (auto [serverTime, offset] : {Case{now + 100.4, 100}, Case{now - 100.4, -100}, Case{now - 0.9, 0}}) {
        // Starting from 7 shows that the 0 of the last case was really written and not just left
        // over.
        ZUVLoginToken::setclientTimeAndServerTimeOffset(7);
        auto client = ZUVBaseClient::create();
        client->resultChangeObject(Json{{"errcode", -12}, {"time", serverTime}});
        EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), offset) << serverTime - now;
        EXPECT_FALSE(client->result()->success);
    }
    // Another code leaves the clock alone, "time" or not.
    auto client = ZUVBaseClient::create();
    client->resultChangeObject(Json{{"errcode", -13}, {"time", now + 50}});
    // The 0 comes from the last case above; had the code -13 set the clock, it would be 50.
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), 0);
}

TEST_F(BaseClientReplyTest, FailuresAndRefusalsAreCountedPerApiPath) {
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage"), StubbedReply::failure(URLErrorKind::TimedOut));
    stubs->stub(RequestStubs::pathIs("/qvapi/PublishComment"), StubbedReply::json({{"errcode", 3}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/GetUserCoins"), StubbedReply::json({{"errcode", 0}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", -12}, {"time", 1}}));
    auto manager = ZUVDataManager::sharedDataManager();
    // Each completion writes through a pointer to its Call, so these objects must stay alive until
    // the replies have been delivered.
    Call a, b, c, d, e;
    manager->getDataFromKey("GetHomePage", {{"from", 20}}, a.completion());
    manager->getDataFromKey("GetHomePage", {}, b.completion());
    manager->getDataFromKey("PublishComment", {{"text", "x"}}, c.completion());
    manager->getDataFromKey("GetUserCoins", {}, d.completion());
    manager->reportTalkingData({{"e", "e3001"}}, e.completion());
    runUntilIdle();
    // The two timeouts add up under one key despite different parameters. A refusal with an error
    // code counts as well, also for the analytics call, while the accepted GetUserCoins has no
    // entry.
    EXPECT_EQ(manager->apiFailedInfo(), Json({{"GetHomePage", 2}, {"PublishComment", 1}, {"Statistics", 1}}));

    // An error that names no URL is not counted.
    ZUVBaseClient::recordAPIRequestNetFail(NSError::create(NSURLErrorDomain, -1001), false);
    EXPECT_EQ(manager->apiFailedInfo().size(), 3u);

    struct Case {
        std::string url;
        std::string key;
    };
    // The key is what follows "/qvapi/" without the query, so calls that differ only in parameters
    // or token share a counter. An address outside that path keeps its scheme and host and loses
    // just the query.
    for (const auto& [url, key] : {Case{"https://h/qvapi/GetHomePage?from=0&token=t", "GetHomePage"},
                                   Case{"https://h/qvapi/a/b", "a/b"},
                                   Case{"https://track.example/show?x=1", "https://track.example/show"}})
        EXPECT_EQ(ZUVBaseClient::apiPathKey(url), key);
}

}  // namespace
