// The local API server, reached by the client's own request code.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevServerTest.h"
#include "App/AppDelegate.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Finger.h"
#include "UI/Account/ZUVRegisterViewController.h"
#include "UIApplication.h"
#include "UIWindow.h"
#include "CGImage.h"
#include "Clock.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/RequestSignature.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DevServer.h"
#include "DevServerReplies.h"
#include "Digest.h"
#include "ImageCodec.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/Account/ZUVLoginService.h"
#include "NSFileManager.h"
#include "PropertyList.h"
#include "Reachability.h"
#include "Sandbox.h"

namespace {

// Runs the client's signed requests against the server from SetUp: a GET and a JSON POST with
// fixtures, a call without one, then two requests outside the key table. In the checks,
// dataResponse() is the whole reply and dataOriginal() its "data" member.
TEST_F(DevServerTest, SignedCallsOfTheClientGetTheirFixtures) {
    // The push registration is a key no route of the server takes.
    auto fixture = callKey("JPushRegister", {{"cnt", 20}, {"name", "精选 a&b"}});
    EXPECT_TRUE(fixture.success);
    EXPECT_TRUE(fixture.result->success) << fixture.result->dataResponse().dump();
    // "{webSiteBase}" in a fixture names this server.
    EXPECT_EQ(fixture.result->dataOriginal()["img"], server->webSiteBase() + "/static/img/a.png");
    // Each reply carries the server's time.
    EXPECT_EQ(fixture.result->dataResponse()["time"], static_cast<int64_t>(Clock::wallTime()));

    // A JSON POST signs its body too; a fixture holding the whole reply is sent as it is.
    auto post = callKey("ReportCrashLogLate", {{"log", "好看"}, {"contact", "a@b.c"}});
    EXPECT_TRUE(post.result->success) << post.result->dataResponse().dump();
    EXPECT_EQ(post.result->errmsg, "提交成功");
    // The "data" of this fixture comes through with nothing added, hence the comparison of the
    // whole object and not of "cid" alone.
    EXPECT_EQ(post.result->dataOriginal(), Json({{"cid", 9}}));

    // A path without a fixture answers empty data.
    auto missing = callKey("JPushClick");
    EXPECT_TRUE(missing.result->success);
    EXPECT_EQ(missing.result->dataOriginal(), Json::object());

    // Off-table paths: the analytics GET with its escaped query, and a
    // multipart upload, which signs only its URL (an account's new avatar).
    signInNewAccount();
    // callKey is not used for these two, as they are not requests by key. Their records are locals
    // of the test, and the one runUntilIdle below completes both requests.
    Call statistics;
    ZUVDataManager::sharedDataManager()->reportTalkingData({{"e", "e3002"}, {"custom_dim", R"({"a":"b c"})"}},
                                                           statistics.completion());
    // An 8 by 8 picture in mid grey. The loop fills 8 * 4 = 32 bytes of a row but steps by
    // bytesPerRow, since a row in memory may be longer than its pixels.
    auto image = CGImage::createByWriting(8, 8, [](std::uint8_t* pixels, int bytesPerRow) {
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8 * 4; ++column) pixels[row * bytesPerRow + column] = 0x80;
    });
    auto picture = ZUVUploadFile::create(ImageCodec::encodeJPEG(*image, 0.8), "img", "head.jpg", "image/jpeg");
    Call upload;
    Json fields = {{"nick", "q"}};
    // signInNewAccount has to come first, as it stores the login token; the fields have to be
    // complete before postFileType takes them.
    AddLoginToken(fields);
    ZUVDataManager::sharedDataManager()->postFileType(ZUVUploadImageAvatar, fields, {picture}, upload.completion());
    runUntilIdle();
    // A result is null until its completion has run, so this stops the test before the lines below
    // would dereference it.
    ASSERT_TRUE(statistics.result && upload.result);
    EXPECT_TRUE(statistics.result->success) << statistics.result->dataResponse().dump();
    EXPECT_TRUE(upload.result->success) << upload.result->dataResponse().dump();
}

// Uses a plain HTTP client in place of the app's request code, which would sign correctly and
// leave no way to send a bad cookie.
TEST_F(DevServerTest, RequestsWithoutAValidSignatureAreRefused) {
    RequestSignCookie fields;
    // The time stamp equals the server's clock, so a refusal here comes from the signature and not
    // from the clock check.
    fields.ts = static_cast<int64_t>(kDefaultStartDate);
    fields.ver = "1.0.0";
    fields.osver = "12";
    fields.mid = "device-1";
    // Builds the cookie for a target, constant and body that may differ from what is sent later;
    // that difference is what the tampered cases are made of. No body (nullopt) is distinct from
    // an empty one and is used for GET.
    auto cookieOver = [&](const std::string& target, const std::string& salt, const std::optional<std::string>& body) {
        RequestSignCookie cookie = fields;
        // The sum is taken over the cookie's other fields too, so those are copied in first and
        // `sum` is filled last. The copy keeps `fields` unchanged for the next case.
        cookie.sum = RequestSignature::sum(
            target, salt, cookie, body ? std::optional<std::string_view>(*body) : std::nullopt);
        return RequestSignature::cookieHeaderValue(cookie);
    };
    const std::string get = "/qvapi/GetHomePage?cnt=20";
    const std::string post = "/qvapi/ReportCrashLogLate";
    // One request and the errcode expected for it. A cookie of nullopt sends no Cookie header,
    // which differs from the case with a header that cannot be parsed.
    struct Case {
        const char* what;
        std::string method, target;
        std::optional<std::string> cookie;
        std::string body;
        int64_t errcode;
    };
    // Each refused case departs from a good request in one point. In "tampered query" the cookie
    // is summed over cnt=20 while the request asks for cnt=21; in "tampered body" the sum covers
    // {"vid":1} and {"vid":2} is sent. The two signed cases show that the same cookies pass when
    // nothing was changed.
    const Case cases[] = {
        {"signed GET", "GET", get, cookieOver(get, kSalt, std::nullopt), "", 0},
        {"tampered query", "GET", "/qvapi/GetHomePage?cnt=21", cookieOver(get, kSalt, std::nullopt), "", DevServerReplies::kSignatureRefused},
        {"no cookie", "GET", get, std::nullopt, "", DevServerReplies::kSignatureRefused},
        {"another constant", "GET", get, cookieOver(get, "otherSalt", std::nullopt), "", DevServerReplies::kSignatureRefused},
        {"unreadable cookie", "GET", get, std::string("reqkey={\"sum\":"), "", DevServerReplies::kSignatureRefused},
        {"signed POST", "POST", post, cookieOver(post, kSalt, R"({"vid":1})"), R"({"vid":1})", 0},
        {"tampered body", "POST", post, cookieOver(post, kSalt, R"({"vid":1})"), R"({"vid":2})", DevServerReplies::kSignatureRefused},
    };
    httplib::Client client("127.0.0.1", server->port());
    for (const auto& c : cases) {
        httplib::Headers headers;
        if (c.cookie) headers.emplace("Cookie", *c.cookie);
        auto response = c.method == "GET" ? client.Get(c.target, headers)
                                          : client.Post(c.target, headers, c.body, "application/json");
        ASSERT_TRUE(response) << c.what;
        // A refusal is still HTTP 200; the errcode in the body carries the verdict.
        EXPECT_EQ(response->status, 200) << c.what;
        Json reply = Json::parse(response->body, nullptr, false);
        // The default of 99 keeps a reply without an errcode from passing as the 0 of the accepted
        // cases.
        EXPECT_EQ(reply.value("errcode", int64_t{99}), c.errcode) << c.what << ": " << response->body;
    }
}

// The offer is a server option laid over the login fixture. The fixture has UpType 0 and showLive
// 1, the offer UpType 1 and showLive 0; the reply must have 1 for both, so the offer wins for the
// upgrade field and the fixture for the other.
TEST_F(DevServerTest, TheSettingsUpgradeOfferRidesOnTheLaunchConfiguration) {
    auto table = PropertyList::readFile(NSBundle::mainBundle()->pathForResource("RequestConfig", "plist"));
    ASSERT_TRUE(table);
    const Json offer = {{"UpType", 1},       {"IosNearestVerUrl", "{webSiteBase}/app/upgrade/index.html"},
                        {"UpTips", "新版本"}, {"UpWord", "立即更新"},
                        {"UpWordMKQT", "应用市场"}, {"IosNewestVer", "1.0.1"},
                        {"TipUpCount", 3},   {"showLive", 0}};
    // Not done through startServer, because serverOptions() sets no offer. The SetUp server is
    // stopped before its replacement starts.
    server.reset();
    server = std::make_unique<DevServer>(DevServer::Options{*table, kSalt, fixtures, web, {}, "", offer});
    ASSERT_TRUE(server->start());
    // The new server has a port of its own, so both API bases must be set again. This happens
    // before the first call of the test, since the client keeps its API address for the run.
    setSetting(SettingsKey::apiBaseProduction, server->webSiteBase() + "/qvapi");
    setSetting(SettingsKey::apiBaseTest, server->webSiteBase() + "/qvapi");

    auto login = callKey("LoginByToken", {{"token", ""}});
    ASSERT_TRUE(login.result->success);
    const Json& data = login.result->dataOriginal();
    EXPECT_EQ(data["UpType"], 1);
    // "{webSiteBase}" is filled in for values from the offer as it is for fixtures.
    EXPECT_EQ(data["IosNearestVerUrl"], server->webSiteBase() + "/app/upgrade/index.html");
    EXPECT_EQ(data["UpTips"], "新版本");
    EXPECT_EQ(data["UpWord"], "立即更新");
    EXPECT_EQ(data["UpWordMKQT"], "应用市场");
    EXPECT_EQ(data["IosNewestVer"], "1.0.1");
    EXPECT_EQ(data["TipUpCount"], 3);
    EXPECT_EQ(data["showLive"], 1) << "only the upgrade fields are taken from the offer";
    EXPECT_TRUE(data.contains("token")) << "the login itself is unchanged";
}

// Covers the three kinds of token a client can present: empty (a new account and token), known
// (the same pair again) and unknown (no account).
TEST_F(DevServerTest, LoginByTokenIssuesTokensAndRemembersThem) {
    auto first = callKey("LoginByToken", {{"token", ""}, {"version", "1.0.0"}, {"platform", 0}});
    ASSERT_TRUE(first.result->success) << first.result->dataResponse().dump();
    const Json& issued = first.result->dataOriginal();
    ASSERT_TRUE(issued.contains("token"));
    // Copied out of the reply, as it is sent back in the second call.
    std::string token = issued["token"].get<std::string>();
    EXPECT_EQ(token.size(), 32u);
    // npos means that no character outside the lower-case hex digits was found; with the length
    // check this makes 32 hex digits.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(issued["uid"], 100001);
    EXPECT_EQ(issued["time"], kDefaultStartDate);
    EXPECT_EQ(issued["showLive"], 1);  // the rest comes from the fixture
    // Asks the server's own table and not the reply, so a token that was sent but not recorded
    // would fail here.
    EXPECT_TRUE(server->tokenSessions().knows(token));

    auto again = callKey("LoginByToken", {{"token", token}});
    EXPECT_EQ(again.result->dataOriginal()["token"], token);
    EXPECT_EQ(again.result->dataOriginal()["uid"], 100001);

    // An unknown token is not an error: the call succeeds with uid 0 and the fixture's type 7, but
    // without a token. The last check makes sure that asking did not enter the token in the
    // server's table.
    auto stranger = callKey("LoginByToken", {{"token", "0123abcd"}});
    EXPECT_TRUE(stranger.result->success);
    EXPECT_FALSE(stranger.result->dataOriginal().contains("token"));
    EXPECT_EQ(stranger.result->dataOriginal()["uid"], 0);
    EXPECT_EQ(stranger.result->dataOriginal()["type"], 7);
    EXPECT_FALSE(server->tokenSessions().knows("0123abcd"));
}

TEST_F(DevServerTest, OnlyTheDevelopmentAccountsSignInAndKeepTheirAccount) {
    // Passwords go over the wire as MD5 digests, so the calls made by key have to hash them first.
    const std::string digest = Digest::md5Hex(kDevPassword);
    // "devpass" lacks the space of "dev pass", so its digest differs.
    auto wrong = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex("devpass")}});
    EXPECT_EQ(wrong.result->errcode, AccountSignIns::kWrongPassword);
    // An unknown phone gets the same errcode as a wrong password, so the reply does not tell which
    // of the two was wrong.
    EXPECT_EQ(callKey("LoginByPhone", {{"phone", "13800000001"}, {"pwd", digest}}).result->errcode,
              AccountSignIns::kWrongPassword);

    auto phone = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", digest}});
    ASSERT_TRUE(phone.result->success) << phone.result->dataResponse().dump();
    const Json& account = phone.result->dataOriginal();
    // Still the first id: the two refused sign-ins above opened no account.
    EXPECT_EQ(account["uid"], TokenSessions::kFirstAccountId);
    EXPECT_EQ(account["type"], 0);
    EXPECT_EQ(account["head"], server->webSiteBase() + "/media/avatar/" + std::to_string(TokenSessions::kFirstAccountId) +
                                   ".jpg")
        << "the server's drawn picture of the account";
    EXPECT_TRUE(server->tokenSessions().knows(account["token"].get<std::string>()));
    auto byToken = callKey("LoginByToken", {{"token", account["token"]}});
    EXPECT_EQ(byToken.result->dataOriginal()["uid"], TokenSessions::kFirstAccountId) << "the token logs in again";
    // Signing in again finds the same account but gets another token, so code must identify an
    // account by its uid and not by its token.
    auto phoneAgain = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", digest}});
    EXPECT_EQ(phoneAgain.result->dataOriginal()["uid"], TokenSessions::kFirstAccountId);
    EXPECT_NE(phoneAgain.result->dataOriginal()["token"], account["token"]) << "a fresh token per sign-in";

    // The request has a nick and no sign. The nick in the reply is the request's, in place of the
    // fixture's, while "sign" is the fixture's own.
    const Json partner = {{"type", 2}, {"tpuid", kDevPartnerUid}, {"nick", "小红"}, {"gender", 2}, {"age", 0}};
    auto first = callKey("LoginByThirdparty", partner);
    ASSERT_TRUE(first.result->success) << first.result->dataResponse().dump();
    EXPECT_EQ(first.result->dataOriginal()["new"], 1);
    EXPECT_EQ(first.result->dataOriginal()["type"], 2);
    EXPECT_EQ(first.result->dataOriginal()["nick"], "小红");
    EXPECT_EQ(first.result->dataOriginal()["sign"], "本地");
    EXPECT_EQ(first.result->dataOriginal()["uid"], TokenSessions::kFirstAccountId + 1);
    // The same partner user again: "new" goes from 1 to 0 and the uid stays, so no second account
    // is opened.
    auto second = callKey("LoginByThirdparty", partner);
    EXPECT_EQ(second.result->dataOriginal()["new"], 0);
    EXPECT_EQ(second.result->dataOriginal()["uid"], TokenSessions::kFirstAccountId + 1);
    // Type and tpuid must both fit: the first entry has a wrong tpuid, the second the right one
    // under type 7, the third none at all.
    for (const Json& refused : {Json{{"type", 2}, {"tpuid", "partner-2"}}, Json{{"type", 7}, {"tpuid", kDevPartnerUid}},
                                Json{{"type", 1}}}) {
        EXPECT_EQ(callKey("LoginByThirdparty", refused).result->errcode, AccountSignIns::kUnknownPartnerAccount)
            << refused.dump();
    }
}

// Goes through the app's sign-in service and reads the outcome from the client's stored login
// state, where the tests above look at single replies.
TEST_F(DevServerTest, TheSignInServiceSignsTheDevelopmentAccountsInEndToEnd) {
    auto service = ZUVLoginService::shareInstance();
    // The service is given the password as typed, not its digest.
    service->loginWithPhone(kDevPhone, kDevPassword);
    // The sign-in is asynchronous; the stored state may be read only after the run loop has become
    // idle.
    runUntilIdle();
    ASSERT_TRUE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginToken::getAccountId(), TokenSessions::kFirstAccountId);
    EXPECT_TRUE(server->tokenSessions().knows(ZUVLoginToken::getToken().value_or("")));

    // The partner stand-in authorises the development account of the
    // settings; the server opens an account for it.
    setSetting(SettingsKey::socialDevelopmentAccount, {{"uid", kDevPartnerUid}, {"nickname", "开发者"}});
    service->loginByWeChat();
    runUntilIdle();
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), ZUVLoginPlatformTypeWeChat);
    // The partner user is not bound to the phone's account, so it gets the next id, and the client
    // switches from the first account to this one.
    EXPECT_EQ(ZUVLoginToken::getAccountId(), TokenSessions::kFirstAccountId + 1);
    ASSERT_TRUE(ZUVPersonInfo::getMyself());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->nick, "开发者");

    // Another partner account is refused and the signed-in one stays.
    setSetting(SettingsKey::socialDevelopmentAccount, {{"uid", "partner-2"}});
    service->loginByQQ();
    runUntilIdle();
    EXPECT_EQ(ZUVLoginToken::getAccountId(), TokenSessions::kFirstAccountId + 1);
    // The flag must be cleared after a refusal as well, not just after a sign-in that worked.
    EXPECT_FALSE(ZUVLogin::shareInstance()->isLogining);
}

// The refusal itself carries the cure: its "time" lets the client correct its offset, and the next
// call passes with no other step between.
TEST_F(DevServerTest, AStaleClockGetsTheServerTimeAndTheClientCatchesUp) {
    ZUVLoginToken::setclientTimeAndServerTimeOffset(-1000);
    auto stale = callKey("GetHomePage");
    EXPECT_EQ(stale.result->errcode, DevServerReplies::kClockSkew);
    EXPECT_EQ(stale.result->dataResponse()["time"], kDefaultStartDate);
    // The offset returns to exactly 0 because server and client read the same test clock.
    EXPECT_EQ(ZUVLoginToken::getClientTimeAndServerTimeOffset(), 0);

    EXPECT_TRUE(callKey("GetHomePage").result->success);
}

TEST_F(DevServerTest, ServesTheWebFolderAndNothingElse) {
    httplib::Client client("127.0.0.1", server->port());
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<p>local</p>");
    // An unknown key, the API root without a key, a page that is not there, and a path that steps
    // out of the web folder towards its neighbour `fixtures`. These get a real HTTP 404, unlike
    // refused API calls, which are 200 with an errcode.
    for (const char* path : {"/qvapi/NoSuchApi", "/qvapi", "/app/vip/missing.html", "/../fixtures/GetHomePage.json"}) {
        auto response = client.Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 404) << path;
    }
}

}  // namespace

namespace {

// The steps build on each other: the server holds the pending code, the time it was sent and the
// registered phones from call to call, so the order of the calls is part of the test.
TEST_F(DevServerTest, ARegisteredPhoneSignsInWithItsPassword) {
    const std::string phone = "13912345678";
    const std::string digest = Digest::md5Hex("secret1");
    // Ten digits where the accepted number below has eleven.
    EXPECT_EQ(callKey("SendPhoneCode", {{"phone", "1391234567"}, {"type", 1}}).result->errcode,
              AccountSignIns::kMalformed);
    // Type 1 asks for a code for a phone that is new to the server, so one that already has an
    // account is turned down before a code is sent.
    EXPECT_EQ(callKey("SendPhoneCode", {{"phone", kDevPhone}, {"type", 1}}).result->errcode,
              AccountSignIns::kPhoneTaken);
    EXPECT_EQ(callKey("RegisterByPhone", {{"phone", phone}, {"pwd", digest}, {"code", kDevSmsCode}}).result->errcode,
              AccountSignIns::kWrongCode)
        << "no code was asked for";

    auto sent = callKey("SendPhoneCode", {{"phone", phone}, {"type", 1}});
    ASSERT_TRUE(sent.result->success) << sent.result->dataResponse().dump();
    EXPECT_EQ(sent.result->dataResponse().dump().find(kDevSmsCode), std::string::npos) << "the code is not echoed";
    // No time has passed since the first code, so the request falls within kCodeInterval.
    EXPECT_EQ(callKey("SendPhoneCode", {{"phone", phone}, {"type", 1}}).result->errcode,
              AccountSignIns::kTooFrequent);
    EXPECT_EQ(callKey("RegisterByPhone", {{"phone", phone}, {"pwd", digest}, {"code", "1357"}}).result->errcode,
              AccountSignIns::kWrongCode);
    EXPECT_EQ(callKey("RegisterByPhone", {{"phone", phone}, {"pwd", "secret1"}, {"code", kDevSmsCode}}).result->errcode,
              AccountSignIns::kMalformed)
        << "the password arrives only as its digest";

    // The same code still works after the wrong-code and malformed attempts above: a failed try
    // does not use it up.
    auto registered = callKey("RegisterByPhone", {{"phone", phone}, {"pwd", digest}, {"code", kDevSmsCode}});
    ASSERT_TRUE(registered.result->success) << registered.result->dataResponse().dump();
    EXPECT_EQ(registered.result->dataOriginal()["uid"], TokenSessions::kFirstAccountId);
    // The taken phone is reported before the code is looked at; otherwise a used code would answer
    // kWrongCode.
    EXPECT_EQ(callKey("RegisterByPhone", {{"phone", phone}, {"pwd", digest}, {"code", kDevSmsCode}}).result->errcode,
              AccountSignIns::kPhoneTaken);
    // With the interval over, kTooFrequent can no longer be the reason, so the next refusal is due
    // to the phone alone.
    advance(AccountSignIns::kCodeInterval);
    EXPECT_EQ(callKey("SendPhoneCode", {{"phone", phone}, {"type", 1}}).result->errcode, AccountSignIns::kPhoneTaken);

    EXPECT_EQ(callKey("LoginByPhone", {{"phone", phone}, {"pwd", Digest::md5Hex("secret2")}}).result->errcode,
              AccountSignIns::kWrongPassword);
    auto signedIn = callKey("LoginByPhone", {{"phone", phone}, {"pwd", digest}});
    ASSERT_TRUE(signedIn.result->success);
    EXPECT_EQ(signedIn.result->dataOriginal()["uid"], TokenSessions::kFirstAccountId) << "the registered account";
}

// Type 2 is the code for a reset. It turns the rule of type 1 round: the phone must already have
// an account.
TEST_F(DevServerTest, APasswordIsResetWithACodeOfItsOwnKind) {
    const std::string digest = Digest::md5Hex("newpass");
    EXPECT_EQ(callKey("SendPhoneCode", {{"phone", "13800000001"}, {"type", 2}}).result->errcode,
              AccountSignIns::kUnknownUser);
    EXPECT_EQ(callKey("UserChangePwd", {{"phone", kDevPhone}, {"pwd", digest}, {"code", kDevSmsCode}}).result->errcode,
              AccountSignIns::kWrongCode)
        << "no code was asked for";
    ASSERT_TRUE(callKey("SendPhoneCode", {{"phone", kDevPhone}, {"type", 2}}).result->success);
    // Neither this malformed attempt nor the wrong code after it spends the code, as the reset
    // below succeeds without a new one.
    EXPECT_EQ(callKey("UserChangePwd", {{"phone", kDevPhone}, {"pwd", "newpass"}, {"code", kDevSmsCode}})
                  .result->errcode,
              AccountSignIns::kMalformed);
    EXPECT_EQ(callKey("UserChangePwd", {{"phone", kDevPhone}, {"pwd", digest}, {"code", "0000"}}).result->errcode,
              AccountSignIns::kWrongCode);
    ASSERT_TRUE(callKey("UserChangePwd", {{"phone", kDevPhone}, {"pwd", digest}, {"code", kDevSmsCode}}).result->success);
    // The reset replaces the password: the old digest is refused and the new one signs in.
    EXPECT_EQ(callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}}).result->errcode,
              AccountSignIns::kWrongPassword);
    EXPECT_TRUE(callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", digest}}).result->success);
    EXPECT_EQ(callKey("UserChangePwd", {{"phone", kDevPhone}, {"pwd", digest}, {"code", kDevSmsCode}}).result->errcode,
              AccountSignIns::kWrongCode)
        << "a code resets once";
}

// Binding adds a way to sign in to an existing account. After each binding the test signs in by
// the new way and compares the uid with the first one.
TEST_F(DevServerTest, BindingNeedsTheTokenAndAnswersTheBoundKinds) {
    const std::string phone = "13912340000";
    const std::string digest = Digest::md5Hex("bindpw");
    EXPECT_EQ(callKey("BindAccount", {{"type", 2}, {"bindId", kDevPartnerUid}}).result->errcode,
              AccountSignIns::kNotSignedIn);
    auto signedIn = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
    ASSERT_TRUE(signedIn.result->success);
    std::string token = signedIn.result->dataOriginal()["token"].get<std::string>();
    Json account = signedIn.result->dataOriginal()["uid"];
    EXPECT_EQ(signedIn.result->dataOriginal()["boundList"], Json({{"phone", 1}, {"qq", 0}, {"weixin", 0}, {"weibo", 0}}))
        << "signed in by its phone";

    // Type 2 is the "weixin" entry of the list: it changes from 0 to 1 and the other three stay as
    // they were. The reply's data is the list itself, without the "boundList" name used in login
    // replies.
    auto social = callKey("BindAccount", {{"token", token}, {"type", 2}, {"bindId", kDevPartnerUid}});
    ASSERT_TRUE(social.result->success) << social.result->dataResponse().dump();
    EXPECT_EQ(social.result->dataOriginal(), Json({{"phone", 1}, {"qq", 0}, {"weixin", 1}, {"weibo", 0}}));
    auto byPartner = callKey("LoginByThirdparty", {{"type", 2}, {"tpuid", kDevPartnerUid}});
    ASSERT_TRUE(byPartner.result->success);
    EXPECT_EQ(byPartner.result->dataOriginal()["uid"], account) << "the bound partner user signs in to the account";
    EXPECT_EQ(byPartner.result->dataOriginal()["new"], 0);

    // Type 0 binds a phone: `bindId` is the number, `yzm` the code sent to it and `pwd` the digest
    // it will sign in with. The same object is sent twice, and the code requested in between is
    // the sole difference.
    Json bindPhone = {{"token", token}, {"type", 0}, {"bindId", phone}, {"yzm", kDevSmsCode}, {"pwd", digest}};
    EXPECT_EQ(callKey("BindAccount", bindPhone).result->errcode, AccountSignIns::kWrongCode);
    // Type 1, as for a registration, because the phone is new to the server.
    ASSERT_TRUE(callKey("SendPhoneCode", {{"phone", phone}, {"type", 1}}).result->success);
    auto bound = callKey("BindAccount", bindPhone);
    ASSERT_TRUE(bound.result->success) << bound.result->dataResponse().dump();
    EXPECT_EQ(bound.result->dataOriginal()["phone"], 1);
    EXPECT_EQ(bound.result->dataOriginal()["weixin"], 1);
    auto byPhone = callKey("LoginByPhone", {{"phone", phone}, {"pwd", digest}});
    ASSERT_TRUE(byPhone.result->success);
    EXPECT_EQ(byPhone.result->dataOriginal()["uid"], account) << "the bound phone signs in to the account";
    // The token dates from before both bindings, yet its login shows them: the list is read at
    // each login, not fixed when the token is issued.
    auto byToken = callKey("LoginByToken", {{"token", token}});
    ASSERT_TRUE(byToken.result->success);
    EXPECT_EQ(byToken.result->dataOriginal()["boundList"], Json({{"phone", 1}, {"qq", 0}, {"weixin", 1}, {"weibo", 0}}));

    // Another account cannot take the same partner user.
    auto other = callKey("LoginByThirdparty", {{"type", 1}, {"tpuid", kDevPartnerUid}});
    ASSERT_TRUE(other.result->success);
    EXPECT_EQ(callKey("BindAccount", {{"token", other.result->dataOriginal()["token"]}, {"type", 2},
                                      {"bindId", kDevPartnerUid}})
                  .result->errcode,
              AccountSignIns::kBoundElsewhere);
}

// Drives the real screen with taps and typing, and checks both the client's login state and the
// calls the server recorded.
TEST_F(DevServerTest, TheRegistrationScreenRegistersAndSignsInOverTheWire) {
    auto delegate = AppDelegate::create();
    UIApplication::sharedApplication()->setDelegate(delegate);
    auto window = UIWindow::create(CGRectMake(0, 0, 375, 667));
    auto navigation = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    delegate->setWindow(window);
    auto screen = ZUVRegisterViewController::create();
    navigation->pushViewController(screen, false);
    // Gives the fields and buttons their frames before the finger taps them.
    window->layoutIfNeeded();

    Finger finger;
    // The tap must come first: Finger::type names no field, so the text goes to the one that has
    // the focus.
    auto typeInto = [&](const std::shared_ptr<UITextField>& field, const std::string& text) {
        finger.tap(field);
        Finger::type(text);
    };
    typeInto(screen->phoneTextFiled(), "13912345678");
    finger.tap(screen->verifyCodeBtn());
    // The code request must reach the server before the form is sent, since a registration without
    // a requested code is refused.
    runUntilIdle();
    typeInto(screen->verifyCodeTextFiled(), kDevSmsCode);
    typeInto(screen->passwordTextField(), "secret1");
    // This one tap leads to two requests, the registration and then the sign-in with the new
    // account; both paths are looked for below.
    finger.tap(screen->createAccountBtn());
    runUntilIdle();

    EXPECT_TRUE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginToken::getAccountId(), TokenSessions::kFirstAccountId);
    EXPECT_TRUE(server->tokenSessions().knows(ZUVLoginToken::getToken().value_or("")));
    // Keeps the paths whose signature the server accepted, so a call that arrived but was refused
    // does not count. The search shows that the three were made, not in which order.
    std::vector<std::string> accepted;
    for (const auto& call : server->apiCalls())
        if (call.signatureAccepted) accepted.push_back(call.path);
    for (const char* path : {"/qvapi/SendPhoneCode", "/qvapi/RegisterByPhone", "/qvapi/LoginByPhone"})
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), path), accepted.end()) << path;

    // The count-down's timer would keep the screen to its end.
    if (auto timer = screen->verifyTimer()) timer->invalidate();
    navigation->popViewControllerAnimated(false);
    // Gives up the test's own reference after the pop, so the run loop below can finish with the
    // screen gone.
    screen.reset();
    runUntilIdle();
    delegate->setWindow(nullptr);
    // The shared application outlives this test, so it must not keep a delegate made here.
    UIApplication::sharedApplication()->setDelegate(nullptr);
}

}  // namespace
