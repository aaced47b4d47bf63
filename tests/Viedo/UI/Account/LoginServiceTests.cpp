// The sign-in service: what it sends for a phone or partner sign-in, the
// order and effects of a successful reply, refusals, failures and a second
// sign-in while one runs.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoginServiceTestFixture.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Digest.h"
#include "Log.h"
#include "PushService.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"
#include "UsageAnalytics.h"

namespace {

using LoginServiceTest = LoginServiceTestFixture;

// A successful sign-in's data: the account, a server clock 2.7 s behind
// the device's, and one remote switch.
Json accountData(int64_t uid, const std::string& token) {
    // The clock value lies 2.7 s before the virtual start date, a fraction chosen so that a test
    // can tell truncating from rounding when the service turns it into whole seconds. The nick is
    // built from the uid, so each account can be told from the others.
    return {{"uid", uid},     {"token", token}, {"nick", "用户" + std::to_string(uid)},
            {"time", QuavelTest::kDefaultStartDate - 2.7},           {"showLive", 1}};
}

// Wraps the data in the same envelope as a configuration reply. The delay is in seconds of the
// virtual clock, so a test with a delay above 0 has to advance that clock before the reply lands.
StubbedReply accepted(const Json& data, double delay = 0) {
    auto reply = StubbedReply::json(AppConfigTest::configReply(data));
    reply.delay = delay;
    return reply;
}

// Runs two sign-ins for the same account. The first checks the state at the moment of the success
// notification and again once all is idle; the second shows what a repeated sign-in leaves alone.
// Last comes a search for the password in the log and for its digest in the log and the stored
// files.
TEST_F(LoginServiceTest, APhoneSignInSendsTheDigestAndCompletesInOrder) {
    std::ostringstream captured;
    // The most detailed level, so that the search at the end of the test covers everything the
    // sign-in can log.
    Log::setLevel(LogLevel::Verbose);
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(captured));
    // Seeds both kinds of key for the merge: the reply carries showLive as 1, which must replace
    // this 0, and has no skin, so "red" must survive.
    manager->setVersionInfo({{"showLive", 0}, {"skin", "red"}});
    // A stored platform other than phone, so that finding the phone platform afterwards proves the
    // sign-in wrote it.
    ZUVLoginService::setLoginPlatform(ZUVLoginPlatformTypeVisitor);
    answer("LoginByPhone", accepted(accountData(501, "tok-501")));
    // Takes the place of the fixture's answer of 0, which would announce no win.
    answerWin(42);
    // What the app has done by the time the success notification goes out.
    bool checkedAtNotification = false;
    // The fixture calls this from inside the posting, so the expectations see the app exactly as
    // an observer of the notification would. The account, push alias and analytics user must be
    // set before it; the partner data, the e1002 event and the HUD's removal come after it.
    onNote = [&](const std::string& name, const NSNotification& note) {
        if (name != ZUVLoginService::kLoginSuccessNotification) return;
        checkedAtNotification = true;
        EXPECT_EQ(note.userInfoValue("user").objectAs<ZUVPersonInfo>(), ZUVPersonInfo::getMyself());
        EXPECT_EQ(ZUVLoginToken::getToken(), "tok-501");
        EXPECT_EQ(PushService::shared()->alias(), "501");
        EXPECT_EQ(UsageAnalytics::shared()->signedInUser(), "501");
        EXPECT_EQ(requestsTo("/qvapi/YzbLoginSign"), 0u) << "the live partner's data is asked for afterwards";
        EXPECT_TRUE(eventQueries("e1002").empty());
        EXPECT_TRUE(loadingShown()) << "the HUD goes after the notification";
    };
    // The test puts the HUD up itself, as the service is only expected to take it down.
    ZUVProgressHUD::showProgressWithStatus("正在登陆...");
    service->loginWithPhone("13800000000", "secret 1");
    runUntilIdle();

    auto bodies = bodiesSentTo("LoginByPhone");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["phone"], "13800000000");
    EXPECT_EQ(bodies[0]["pwd"], Digest::md5Hex("secret 1"));
    EXPECT_EQ(bodies[0].size(), 3u) << bodies[0].dump() << ": phone, pwd and the data manager's myuid";

    // Without this flag the checks inside onNote would pass unnoticed if the notification never
    // came.
    EXPECT_TRUE(checkedAtNotification);
    // The second sign-in below brings another token and would fail the checks written for the
    // first one. They also refer to a local variable of this test.
    onNote = nullptr;
    // Only the success is logged: a phone sign-in does not post the "is login" notification that a
    // partner sign-in starts with.
    EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginSuccessNotification});
    // Server time minus device time is -2.7 s, and the fraction is cut off towards zero to give
    // -2. Rounding or flooring would give -3.
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), -2);
    EXPECT_TRUE(manager->showLive());
    EXPECT_EQ(manager->skin(), "red") << "keys the reply lacks stay";
    EXPECT_TRUE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 501);
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), ZUVLoginPlatformTypePhone);
    ASSERT_TRUE(ZUVPersonInfo::getMyself());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->nick, "用户501");
    EXPECT_EQ(UsageAnalytics::shared()->signInProvider(), "QV");
    // There was no such request while the notification was being posted, and there is exactly one
    // now, which fixes the order of the two.
    EXPECT_EQ(requestsTo("/qvapi/YzbLoginSign"), 1u);
    EXPECT_TRUE(eventQueries("e1003").empty()) << "a phone sign-in never opens an account";
    auto e1002 = eventQueries("e1002");
    ASSERT_EQ(e1002.size(), 1u);
    EXPECT_EQ(queryValue(e1002[0], "v"), "1");
    EXPECT_FALSE(hasKey(e1002[0], "custom_dim"));
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(toast(), ZUVLoginService::kSuccessToast);
    // The win 42 was new to this device, so one notice is shown and its issue is kept as the last
    // one announced. The second sign-in depends on that stored number.
    EXPECT_EQ(shownCount<ZUVWinningNoticeView>(), 1u);
    EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), 42);

    // Signing in again with the same newest win announces nothing; a reply
    // without a server time keeps the offset.
    Json again = accountData(501, "tok-501b");
    again.erase("time");
    // This drops the fixture's own stubs too, so the statistics and live partner requests that
    // follow a sign-in need an answer again below.
    stubs->removeAll();
    answer("LoginByPhone", accepted(again));
    answerWin(42);
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    stubs->stub(RequestStubs::pathIs("/qvapi/YzbLoginSign"), StubbedReply::json({{"errcode", 0}}));
    service->loginWithPhone("13800000000", "secret 1");
    runUntilIdle();
    EXPECT_EQ(ZUVLoginToken::getToken(), "tok-501b");
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), -2);
    // Still the one notice from the first sign-in, which nobody has closed. A second announcement
    // of issue 42 would make it two.
    EXPECT_EQ(shownCount<ZUVWinningNoticeView>(), 1u);

    // The password and its digest went nowhere but the request body.
    Log::flush();
    // The digest is searched for as well as the plain text, because it is what the server accepts
    // as the password.
    const std::string digest = Digest::md5Hex("secret 1");
    EXPECT_EQ(captured.str().find("secret 1"), std::string::npos);
    EXPECT_EQ(captured.str().find(digest), std::string::npos);
    // Visits every regular file below the sandbox home, so settings, databases or logs written in
    // any folder are covered. Reading in binary mode keeps the bytes as they are stored.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandboxHome())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find(digest), std::string::npos) << entry.path();
    }
}

// Takes each partner through the whole path: the start, the partner's user, the request to our
// server, and then the stored platform, the notifications and the analytics.
TEST_F(LoginServiceTest, PartnerSignInsSendThePartnersUserAndReportNewAccounts) {
    struct Case {
        // A pointer to the service's member function, so that one loop body can start all three
        // sign-ins.
        void (ZUVLoginService::*start)();
        // A partner has two codes. This one is the social library's and keys its answers and
        // associated users; the next one is the app's own, which goes into the request, the stored
        // login platform and the e1003 event.
        int64_t sdkPlatform;
        int64_t platform;
        int64_t sdkGender;
        int64_t gender;
        const char* provider;
    };
    // The genders cover the whole mapping: male becomes 1, female 2, and a value that is neither,
    // here 5, becomes 0.
    const Case cases[] = {
        {&ZUVLoginService::loginByQQ, SocialPlatformTypeQQ, ZUVLoginPlatformTypeQQ, SocialGenderMale, 1, "QQ"},
        {&ZUVLoginService::loginByWeChat, SocialPlatformTypeWechat, ZUVLoginPlatformTypeWeChat, SocialGenderFemale, 2,
         "WX"},
        {&ZUVLoginService::loginByWeiBo, SocialPlatformTypeSinaWeibo, ZUVLoginPlatformTypeWeibo, 5, 0, "WB"},
    };
    auto social = SocialPlatform::shared();
    int64_t uid = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        // The third field is left unset on purpose, to show that the request then has no "head"
        // key at all, not an empty one.
        SocialUser user{"tp-" + std::to_string(c.platform), "小红", std::nullopt, c.sdkGender};
        social->setSignInAnswer(c.sdkPlatform, {SocialPlatform::SignInAnswer::Authorised, user, ""});
        ++uid;
        Json data = accountData(uid, "tok-" + std::to_string(uid));
        // Marks the account as just opened by this sign-in, which is what the e1003 event reports.
        data["new"] = 1;
        stubs->stub(RequestStubs::pathIs("/qvapi/LoginByThirdparty"), accepted(data));
        notes.clear();
        // The recorded requests pile up over the loop, so the events of this sign-in are those
        // from this index on.
        size_t statisticsBefore = statisticsQueries().size();

        (service.get()->*c.start)();
        // Checked before the loop has run: the flag and the first notification are set by the call
        // itself, not by the partner's answer.
        EXPECT_TRUE(ZUVLogin::shareInstance()->isLogining);
        EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kIsLoginNotification});
        runUntilIdle();

        // The newest body, since those of the earlier partners are still in the list.
        Json body = bodiesSentTo("LoginByThirdparty").back();
        EXPECT_EQ(body["type"], c.platform);
        EXPECT_EQ(body["tpuid"], user.uid);
        EXPECT_EQ(body["nick"], "小红");
        EXPECT_FALSE(body.contains("head")) << "a text the partner does not give is left out";
        EXPECT_EQ(body["gender"], c.gender);
        // The partner's user carries no age, and unlike a missing text it is sent, as 0.
        EXPECT_EQ(body["age"], 0);
        EXPECT_EQ(social->associatedUsers()[c.sdkPlatform], user);
        EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);
        EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), c.platform);
        EXPECT_EQ(UsageAnalytics::shared()->signInProvider(), c.provider);
        EXPECT_EQ(notes.back(), ZUVLoginService::kLoginSuccessNotification);

        // The new account's event first, with the platform, then the sign-in's.
        std::vector<std::string> events;
        auto queries = statisticsQueries();
        for (size_t i = statisticsBefore; i < queries.size(); ++i) events.push_back(queryValue(queries[i], "e"));
        EXPECT_EQ(events, (std::vector<std::string>{"e1003", "e1002"}));
        // The first record after the mark is the new account's event. Its value is the uid, and
        // its dimension s0007 holds the platform as text, not as a number.
        auto e1003 = queries[statisticsBefore];
        EXPECT_EQ(queryValue(e1003, "v"), std::to_string(uid));
        EXPECT_EQ(Json::parse(queryValue(e1003, "custom_dim")), Json({{"s0007", std::to_string(c.platform)}}));
    }
}

// A partner sign-in that ends before our server is asked: once by failure, once by cancelling. The
// start toast is then checked on its own.
TEST_F(LoginServiceTest, ThePartnersFailureCancelAndStartAreShown) {
    auto social = SocialPlatform::shared();
    // No partner app and no development account: the partner fails.
    setSetting(SettingsKey::socialDevelopmentAccount, Json::object());
    service->loginByWeChat();
    runUntilIdle();
    EXPECT_EQ(toast(), "微信登录失败");
    EXPECT_EQ(notes, (std::vector<std::string>{ZUVLoginService::kIsLoginNotification,
                                               ZUVLoginService::kLoginFailNotification}));
    EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);

    notes.clear();
    // A cancelled answer needs no user, so an empty one is given.
    social->setSignInAnswer(SocialPlatformTypeQQ, {SocialPlatform::SignInAnswer::Cancelled, {}, ""});
    ZUVProgressHUD::showProgressWithStatus("正在登陆...");
    service->loginByQQ();
    runUntilIdle();
    EXPECT_EQ(toast(), ZUVLoginService::kCancelledToast);
    EXPECT_EQ(notes, (std::vector<std::string>{ZUVLoginService::kIsLoginNotification,
                                               ZUVLoginService::kLoginCancelNotification}));
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);
    // Covers both attempts above: without an authorised partner user nothing is sent to the
    // server.
    EXPECT_TRUE(bodiesSentTo("LoginByThirdparty").empty());

    // The name in the toasts: any code but WeChat's and QQ's is Weibo.
    struct Case {
        int64_t sdkPlatform;
        const char* toast;
    };
    for (const auto& c : {Case{SocialPlatformTypeSinaWeibo, "微博开始登录"}, Case{42, "微博开始登录"},
                          Case{SocialPlatformTypeWechat, "微信开始登录"}, Case{SocialPlatformTypeQQ, "QQ开始登录"}}) {
        // The state handler is called directly, so no partner answer is needed and a code such as
        // 42, which belongs to none of the three partners, can be tried.
        service->loginStateHandle(SocialResponseStateBegin, c.sdkPlatform);
        EXPECT_EQ(toast(), c.toast);
    }
}

// Each case starts from an account that is already signed in and refuses a new sign-in, which has
// to end cleanly and leave the old account in place.
TEST_F(LoginServiceTest, RefusalsKeepTheAccountAndTellTheUser) {
    ZUVLoginToken::setLoginToken("tok-old", 9);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    struct Case {
        int64_t errcode;
        const char* toast;
    };
    // A wrong password has its own toast. The code -9 stands for the codes without one: no toast
    // appears, and the reply's errmsg is not shown either.
    for (const auto& c : {Case{ZUVLoginService::kErrcodeWrongPassword, ZUVLoginService::kWrongPasswordToast},
                          Case{-9, ""}}) {
        SCOPED_TRACE(c.errcode);
        stubs->stub(RequestStubs::pathIs("/qvapi/LoginByPhone"),
                    StubbedReply::json({{"errcode", c.errcode}, {"errmsg", "no"}}));
        notes.clear();
        // Set by hand, so that the test can see the refusal clear it.
        ZUVLogin::shareInstance()->isLogining = true;
        ZUVProgressHUD::showProgressWithStatus("正在登陆...");
        size_t e1002Before = eventQueries("e1002").size();
        service->loginWithPhone("13800000000", "wrong");
        runUntilIdle();
        // The second case expects no toast at all, so the first one's must have gone by then. That
        // is why the loop ends by moving the clock.
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(loadingShown());
        EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);
        EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginFailNotification});
        auto e1002 = eventQueries("e1002");
        ASSERT_EQ(e1002.size(), e1002Before + 1);
        // A refusal is still counted, with the value 0 where a successful sign-in sends 1.
        EXPECT_EQ(queryValue(e1002.back(), "v"), "0");
        EXPECT_EQ(ZUVLoginToken::getToken(), "tok-old");
        EXPECT_EQ(shownAlert(), nullptr);
        advance(10);  // the toast goes
    }
}

// Unlike other refusals this one signs out the account that is on the device. Whether the partner
// is signed out too depends on the stored platform, not on the way the refused sign-in was made.
TEST_F(LoginServiceTest, ABlackListedAccountIsSignedOutAndThePartnerUserOnlyForAPartnerPlatform) {
    auto social = SocialPlatform::shared();
    answer("LoginByPhone", StubbedReply::json({{"errcode", ZUVLoginService::kErrcodeBlackListed}}));
    struct Case {
        int64_t storedPlatform;
        int64_t partnerLogouts;
    };
    // WeChat and visitor both lead to one partner sign-out; only the stored phone platform leads
    // to none.
    for (const auto& c : {Case{ZUVLoginPlatformTypeWeChat, 1}, Case{ZUVLoginPlatformTypeVisitor, 1},
                          Case{ZUVLoginPlatformTypePhone, 0}}) {
        SCOPED_TRACE(c.storedPlatform);
        ZUVLoginToken::setLoginToken("tok-black", 66);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        ZUVLoginService::setLoginPlatform(c.storedPlatform);
        // The count goes on over the cases, so each one compares the difference.
        int64_t logoutsBefore = social->logoutCount();
        notes.clear();
        service->loginWithPhone("13800000000", "pw");
        runUntilIdle();
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_FALSE(alert->titleDesc());
        EXPECT_EQ(alert->message(), "你的账号被拉黑,请联系管理员进行处理");
        // The order matters: observers hear of the sign-out first and of the failed sign-in after
        // it.
        EXPECT_EQ(notes, (std::vector<std::string>{ZUVLoginService::kLoginOutNotification,
                                                   ZUVLoginService::kLoginFailNotification}));
        EXPECT_FALSE(ZUVLoginToken::getLoginState());
        EXPECT_FALSE(ZUVLoginToken::storedLoginToken());
        EXPECT_EQ(ZUVLoginToken::getAccountId(), 0);
        EXPECT_EQ(social->logoutCount() - logoutsBefore, c.partnerLogouts);
        EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), c.storedPlatform) << "left as it was";
        // The lookup returns the first alert in the window, so one left behind would answer for
        // the next case.
        alert->removeFromSuperview();
    }
}

// Covers replies that report success without a usable account, and requests that get no reply in
// time. All end in the same toast and failure notification; they differ in whether the reply's
// clock and switches were still taken over.
TEST_F(LoginServiceTest, RepliesWithoutAnAccountAndTransportFailuresEndTheSignIn) {
    ZUVLoginToken::setclientTimeAndServerTimeOffset(100);
    struct Case {
        const char* what;
        StubbedReply reply;
        double wait;
        // Each case starts at 100. A reply whose data is an object moves it to -2 even when the
        // token is missing or empty; otherwise 100 stays.
        int64_t offset;  // the clock offset afterwards
        bool showLive;   // the switch a reply carried was merged
    };
    Json withoutToken = accountData(5, "");
    withoutToken.erase("token");
    // The reply would come after 20 s, while the sign-in is expected to have given up once 15 s
    // have passed.
    StubbedReply slow = accepted(accountData(5, "tok-5"), 20);
    const Case cases[] = {
        {"no token", accepted(withoutToken), 0, -2, true},
        {"empty token", accepted(accountData(5, "")), 0, -2, true},
        {"data no object", StubbedReply::json({{"errcode", 0}, {"data", {accountData(5, "tok-5")}}}), 0, 100, false},
        {"no connection", StubbedReply::failure(URLErrorKind::NotConnectedToInternet), 0, 100, false},
        {"time-out", slow, 15, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZUVLoginToken::setclientTimeAndServerTimeOffset(100);
        manager->setVersionInfo({{"showLive", 0}});
        stubs->stub(RequestStubs::pathIs("/qvapi/LoginByPhone"), c.reply);
        notes.clear();
        ZUVLogin::shareInstance()->isLogining = true;
        ZUVProgressHUD::showProgressWithStatus("正在登陆...");
        size_t statisticsBefore = statisticsQueries().size();
        service->loginWithPhone("13800000000", "pw");
        runUntilIdle();
        // Only the time-out case needs the clock moved; the others finish while the loop runs
        // idle.
        if (c.wait > 0) advance(c.wait);
        EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginFailNotification});
        EXPECT_EQ(toast(), ZUVLoginService::kRequestFailedToast);
        EXPECT_FALSE(loadingShown());
        EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);
        EXPECT_FALSE(ZUVLoginToken::getLoginState());
        EXPECT_EQ(ZUVPersonInfo::getMyself(), nullptr);
        // This differs from a refusal by the server, which is counted as an e1002 event with the
        // value 0.
        EXPECT_EQ(statisticsQueries().size(), statisticsBefore) << "no analytics event";
        EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), c.offset);
        EXPECT_EQ(manager->showLive(), c.showLive);
    }
    // The slow reply, arriving after its time-out, changes nothing.
    advance(10);
    // The time-out case is last in the table, so 15 s and 10 s make 25 s, past the 20 s at which
    // its reply was due.
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
}

TEST_F(LoginServiceTest, ASecondSignInWhileOneRunsWins) {
    // The first account's reply comes last; it must not replace the second.
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/LoginByPhone"), [](const URLRequest& request) {
        // Both requests go to the same path, so the phone number in the body decides the reply:
        // the first account's takes 3 s, the second's 1 s.
        Json body = Json::parse(request.body.readAll().value_or("null"), nullptr, false);
        return body.value("phone", "") == "13800000001" ? accepted(accountData(1, "tok-1"), 3)
                                                        : accepted(accountData(2, "tok-2"), 1);
    });
    service->loginWithPhone("13800000001", "pw");
    service->loginWithPhone("13800000002", "pw");
    // Five seconds go past both delays, so the first account's late reply has had its chance to do
    // harm.
    advance(5);
    EXPECT_EQ(ZUVLoginToken::getToken(), "tok-2");
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 2);
    ASSERT_TRUE(ZUVPersonInfo::getMyself());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->uid, 2);
    // The overtaken sign-in ends silently, with neither a success nor a failure notification, and
    // it sends no e1002 event either.
    EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginSuccessNotification});
    EXPECT_EQ(eventQueries("e1002").size(), 1u);
    // The first request did go out; it is its reply that is ignored.
    EXPECT_EQ(requestsTo("/qvapi/LoginByPhone"), 2u);
}

TEST_F(LoginServiceTest, TheSuccessNotificationCarriesTheUserAndNothingGoesOutForNone) {
    std::shared_ptr<ZUVPersonInfo> received;
    onNote = [&](const std::string&, const NSNotification& note) {
        received = note.userInfoValue(ZUVLoginService::kUserInfoUserKey).objectAs<ZUVPersonInfo>();
    };
    // Without a user the call returns without posting, so observers can count on finding one in
    // the notification.
    service->postLoginSuccessNotificationWithData(nullptr);
    EXPECT_TRUE(notes.empty());
    auto user = ZUVPersonInfo::otherInfoUid(3, "", "三");
    service->postLoginSuccessNotificationWithData(user);
    // Compares the pointers: the notification carries the very object it was given, not a copy.
    EXPECT_EQ(received, user);
}

}  // namespace
