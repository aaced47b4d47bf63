// The background app-configuration loop, applying configurations and the
// black-listed account.
#include <gtest/gtest.h>

#include <atomic>

#include "App/Ads/ZUVLaunchAdvManager.h"
#include "AppConfigTest.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVUncaughtExceptionHandler.h"
#include "NSFileManager.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "PushService.h"
#include "Reachability.h"
#include "UI/Account/ZUVLoginService.h"
#include "UsageAnalytics.h"

namespace {

using AppConfigLoopTest = AppConfigTest;

// A complete reply for a signed-in account. The time carries a fraction of 0.6 so that the tests
// can tell where it is kept and where it is cut to whole seconds.
const Json kSignedInConfig = {
    {"time", AppConfigTest::kServerTime + 0.6},
    {"uid", 77},
    {"token", "tok-77"},
    {"type", 2},
    {"nick", "小七"},
    {"ShowCheck", 1},
    {"cosUpload", true},
    {"ForceVtSeqTs", 1465000000},
    {"showLive", 1},
    {"payBits", "101"},
    {"kpAdIdList", Json::array()},
};

// Every request times out, so the loop can end only by its own limit. The first request goes out
// at once and each later one a second after the previous reply, all on the fixture's controlled
// clock.
TEST_F(AppConfigLoopTest, TheLoopGivesUpAfterAHundredFailures) {
    stubs->stub(RequestStubs::pathIs("/qvapi/LoginByToken"), StubbedReply::failure(URLErrorKind::TimedOut));
    // Only a launch that failed starts it.
    manager->getAppConfigInfoForever(false);
    runUntilIdle();
    EXPECT_TRUE(configRequests().empty());

    // This flag is the loop's entry condition; the call above, made without it, sent nothing.
    manager->isFailedForGetAppConfigInfo = true;
    manager->getAppConfigInfoForever(false);
    runUntilIdle();
    ASSERT_EQ(configRequests().size(), 1u);
    EXPECT_EQ(Common::getHomePageState(), "0") << "the failure is the home fetch's outcome";
    advance(0.9);
    EXPECT_EQ(configRequests().size(), 1u) << "one second between replies and requests";
    advance(0.1);
    EXPECT_EQ(configRequests().size(), 2u);
    // Two requests are already out, so 98 more seconds reach the limit of 100. The other 22
    // seconds would expose a 101st request.
    for (int second = 0; second < 120; ++second) advance(1);
    EXPECT_EQ(configRequests().size(), 100u);
    // The flag is set although no reply ever succeeded: it marks the loop as finished, not the
    // configuration as received. The counter is back at 0, so it cannot be read as the number of
    // tries.
    EXPECT_TRUE(manager->requestLoginByTokenSuccess);
    EXPECT_EQ(manager->countRequestLoginByToken, 0);
    EXPECT_EQ(configNotifications, 0);

    // Finished for this run, whoever asks again.
    manager->getAppConfigInfoForever(false);
    advance(5);
    EXPECT_EQ(configRequests().size(), 100u);
}

// Follows one configuration from the request parameters through the retries to every place that
// receives a value. The stored token and the crash file have to exist before the loop starts,
// since the first request sends the one and the applied reply triggers the report of the other.
TEST_F(AppConfigLoopTest, SuccessOnTheThirdTryAppliesEverythingOnce) {
    ZUVLoginToken::setLoginToken("tok-stored", 77);
    // A crash of the last run, reported after the configuration.
    NSFileManager::writeAtomically(ZUVFileService::getDocumentPathWithFileName(kCrashReasonFileName), "boom");
    std::atomic<int> answered = 0;
    // The counter rises before the comparison, so replies 1 and 2 are refusals and reply 3 carries
    // the configuration.
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/LoginByToken"), [&answered](const URLRequest&) {
        return ++answered < 3 ? StubbedReply::json({{"errcode", -1}, {"errmsg", "busy"}})
                              : StubbedReply::json(configReply(kSignedInConfig));
    });
    manager->isFailedForGetAppConfigInfo = true;
    manager->getAppConfigInfoForever(false);
    runUntilIdle();
    advance(1);
    EXPECT_EQ(configNotifications, 0);
    advance(1);
    ASSERT_EQ(configRequests().size(), 3u);
    // Ten more seconds would bring ten more requests if the loop were still running.
    advance(10);
    EXPECT_EQ(configRequests().size(), 3u) << "an applied configuration ends the loop";
    EXPECT_TRUE(manager->requestLoginByTokenSuccess);
    EXPECT_FALSE(manager->isFailedForGetAppConfigInfo);

    // What was sent: the stored token whatever the login state.
    Json sent = Json::parse(configRequests().front().body.readAll().value_or("null"));
    EXPECT_EQ(sent["token"], "tok-stored");
    EXPECT_EQ(sent["version"], kVersion);
    EXPECT_EQ(sent["platform"], 0);
    EXPECT_EQ(sent["firstStartup"], 1);
    // The first start is used up only by an applied configuration: the third request still says 1,
    // and parameters built after its reply say 0.
    Json last = Json::parse(configRequests().back().body.readAll().value_or("null"));
    EXPECT_EQ(last["firstStartup"], 1) << "refused replies leave the first start pending";
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("isFirstLoginByToken"));
    EXPECT_EQ(ZUVDataManager::loginByTokenParameters()["firstStartup"], 0);

    // Clock, switches and account, applied once.
    // Two seconds of retries went by before the reply; the offset is cut.
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), 36798);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->doubleForKey("firstTsServe"), kServerTime + 0.6);
    ASSERT_TRUE(manager->serverDate);
    // The stored firstTsServe is the server's time as sent, while serverDate lies 8 * 3600 = 28800
    // seconds ahead of it. The two must not be mixed in one calculation.
    EXPECT_DOUBLE_EQ(manager->serverDate->timeIntervalSince1970(), kServerTime + 0.6 + 8 * 3600);
    EXPECT_TRUE(ZUVLoginToken::getShowCheckFlag());
    EXPECT_TRUE(manager->cosUpload());
    EXPECT_TRUE(manager->showLive());
    EXPECT_TRUE(manager->payFromAppstore());
    // The number in the reply comes back as text, without a decimal point or exponent.
    EXPECT_EQ(manager->currentForceVtSeqString(), "1465000000");
    EXPECT_TRUE(manager->ForceVtSeq());
    EXPECT_TRUE(ZUVLoginToken::getLoginState());
    // The token from the reply replaces "tok-stored", which was only good for asking.
    EXPECT_EQ(ZUVLoginToken::getToken(), "tok-77");
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 77);
    ASSERT_TRUE(ZUVPersonInfo::getMyself());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->nick, "小七");
    // Type 2 in the reply decides both the login platform and the provider name given to
    // analytics.
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), ZUVLoginPlatformTypeWeChat);
    EXPECT_EQ(UsageAnalytics::shared()->signedInUser(), "77");
    EXPECT_EQ(UsageAnalytics::shared()->signInProvider(), "WX");

    // What follows an applied configuration, once each.
    EXPECT_EQ(configNotifications, 1);
    EXPECT_EQ(requestsTo("/qvapi/YzbLoginSign"), 1u);
    EXPECT_EQ(eventQueries("e3003").size(), 1u) << "the saved crash is reported";
    auto e1002 = eventQueries("e1002");
    ASSERT_EQ(e1002.size(), 1u);
    EXPECT_EQ(queryValue(e1002[0], "v"), "1");
    EXPECT_FALSE(hasKey(e1002[0], "custom_dim"));
    // Order matters here: the permission types are registered first, and the setup with the app
    // key comes second.
    auto push = PushService::shared()->requests();
    ASSERT_EQ(push.size(), 2u);
    EXPECT_EQ(push[0].types, PushService::Alert | PushService::Badge | PushService::Sound);
    EXPECT_EQ(push[1].kind, PushService::Request::Setup);
    EXPECT_EQ(push[1].options.appKey, kPushKey);
    // An empty kpAdIdList does not lead to an empty list; one entry remains.
    EXPECT_EQ(ZUVLaunchAdvManager::sharedAdManager()->arrayInfoAdids(), Json::array({"toutiao"}));
}

// Code -14 clears the token, the account id and the login state on both paths. They differ in what
// follows: the loop stays silent and keeps asking, while the on-demand login marks the user as
// black-listed in the app delegate.
TEST_F(AppConfigLoopTest, ABlackListedAccountIsSignedOutQuietlyInTheLoop) {
    ZUVLoginToken::setLoginToken("tok-black", 66);
    stubs->stub(RequestStubs::pathIs("/qvapi/LoginByToken"),
                StubbedReply::json({{"errcode", -14}, {"errmsg", "black"}}));
    manager->isFailedForGetAppConfigInfo = true;
    manager->getAppConfigInfoForever(false);
    runUntilIdle();
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 0);
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
    EXPECT_FALSE(appDelegate->isBlackUser()) << "the loop raises no alert";
    EXPECT_EQ(configNotifications, 0);
    advance(1);
    EXPECT_EQ(configRequests().size(), 2u) << "the loop goes on";

    // The on-demand token login also tells the user.
    ZUVLoginToken::setLoginToken("tok-black", 66);
    ApiClientTest::Call call;
    manager->loginByTokenCompletion(call.completion());
    runUntilIdle();
    EXPECT_EQ(call.completions, 1);
    EXPECT_FALSE(call.success);
    EXPECT_EQ(call.result->errcode, -14);
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_TRUE(appDelegate->isBlackUser());
}

// Being signed in ends the loop without a request, yet the finished flag is set just as after a
// success. A network change takes a separate route and still fetches the configuration.
TEST_F(AppConfigLoopTest, TheLoopSendsNothingWhileSomebodyIsSignedIn) {
    stubs->stub(RequestStubs::pathIs("/qvapi/LoginByToken"), StubbedReply::json(configReply(kSignedInConfig)));
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    ZUVPersonInfo::setMyself(ZUVPersonInfo::recordFromDictionary({{"uid", 5}}));
    manager->isFailedForGetAppConfigInfo = true;
    manager->getAppConfigInfoForever(false);
    runUntilIdle();
    EXPECT_TRUE(configRequests().empty());
    EXPECT_TRUE(manager->requestLoginByTokenSuccess);

    // A reachable network after a change still asks once, at once.
    auto reachability = Reachability::sharedReachability();
    reachability->setStatus(ReachabilityStatusNotReachable);
    manager->netWorkChanged(NSNotification::create("changed", reachability));
    advance(1);
    EXPECT_TRUE(configRequests().empty());
    reachability->setStatus(ReachabilityStatusViaWiFi);
    manager->netWorkChanged(NSNotification::create("changed", reachability));
    // The two steps bracket a short delay: nothing has gone out 0.4 seconds after the
    // notification, and the request is there by 0.6.
    advance(0.4);
    EXPECT_TRUE(configRequests().empty());
    advance(0.2);
    EXPECT_EQ(configRequests().size(), 1u);
    // A signed-in user keeps the account: the loop's reply does not replace it.
    advance(2);
    EXPECT_EQ(configRequests().size(), 1u);
    // The reply names uid 77, but uid 5 stays. The notification is still posted, so observers
    // cannot take it as a sign that the account changed.
    EXPECT_EQ(ZUVPersonInfo::getMyself()->uid, 5);
    EXPECT_EQ(configNotifications, 1);
}

TEST_F(AppConfigLoopTest, AConfigurationWithoutTokenSignsNobodyInAndReplacesTheUser) {
    ZUVLoginToken::setLoginToken("tok-old", 12);
    manager->wifiName = "office";
    // The failed home fetch and its code -1001 are stored beforehand because the e1001 record
    // checked below reads them.
    Common::saveGetHomePageState(false, -1001);
    manager->isFailedForGetAppConfigInfo = true;
    // The reply is handed over directly, without a request. It has a uid but no token, so its
    // person becomes the current user as a visitor and the old token "tok-old" is erased.
    manager->responseDataInfo({{"time", kServerTime}, {"uid", 31}, {"nick", "游客"}, {"showLive", 1}});
    runUntilIdle();
    EXPECT_FALSE(manager->isFailedForGetAppConfigInfo);
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), ZUVLoginPlatformTypeVisitor);
    ASSERT_TRUE(ZUVPersonInfo::getMyself());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->uid, 31);
    EXPECT_FALSE(UsageAnalytics::shared()->signedInUser());
    EXPECT_EQ(requestsTo("/qvapi/YzbLoginSign"), 0u);
    EXPECT_TRUE(manager->showLive());
    EXPECT_EQ(configNotifications, 1);

    auto e1001 = eventQueries("e1001");
    ASSERT_EQ(e1001.size(), 1u);
    // The custom dimensions travel as JSON text inside one query value, so they are parsed again
    // here. The page state is a number in it, while the failure code is a string.
    Json dimensions = Json::parse(queryValue(e1001[0], "custom_dim"));
    EXPECT_EQ(dimensions["wifi_name"], "office");
    EXPECT_EQ(dimensions["fist_page_state"], 0);
    EXPECT_EQ(dimensions["fail_reason"], "-1001");
    EXPECT_TRUE(dimensions.contains("notification_open"));
    EXPECT_EQ(eventQueries("e1002").size(), 1u);

    // A reply without a time leaves the clock alone.
    int64_t offset = ZUVLoginToken::getClientTimeAndServerTimeOffset();
    manager->responseDataInfo({{"uid", 31}});
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), offset);
}

}  // namespace
