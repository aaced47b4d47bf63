/*
 * Pins down the text a request is signed over and the cookie that carries the checksum. The plain
 * tests build the cookie fields by hand and compare the signed text, its MD5 and the cookie read
 * back from a header. The fixture tests send calls through the data manager, take the last request
 * the stubs saw and recompute the checksum from its own URL, cookie and body. So the URL and body
 * must be final before signing: a later change to either would break the match. Clock, network
 * status, device idiom and settings are shared state that a test sets before it makes its call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestSignature.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JSONRequestBuilder.h"
#include "Reachability.h"

namespace {

using RequestSignatureTest = ApiClientTest;

// The order is URL part, salt, cid, ver, osver, mid, ts, then the body if there is one. Here the
// tail after the query is "salt", "2", "2.3.8", "10.3.1", "MID" and "1465963200" run together.
// Since no separators mark the joins, swapping two fields changes the checksum without any other
// sign.
TEST(RequestSignatureText, ConcatenatesTheRecipeWithoutSeparators) {
    RequestSignCookie fields;
    fields.ts = 1465963200;
    fields.cid = 2;
    fields.ver = "2.3.8";
    fields.osver = "10.3.1";
    fields.mid = "MID";
    // The idfa and net fields travel in the cookie but stay out of the signed text, so the
    // expected strings below must not contain this value.
    fields.idfa = "IDFA-IS-NOT-SIGNED";
    fields.net = "wifi";
    // The host is dropped: signing starts at "/qvapi/", which lets a server check the sum from the
    // request target alone.
    const std::string url = "https://h.example/qvapi/GetHomePage?cnt=20&from=0";
    EXPECT_EQ(RequestSignature::signedText(url, "salt", fields, std::nullopt),
              "/qvapi/GetHomePage?cnt=20&from=0salt22.3.810.3.1MID1465963200");
    // With a body, its bytes follow the timestamp directly; the rest of the text is the same as
    // without one.
    EXPECT_EQ(RequestSignature::signedText(url, "salt", fields, std::string_view("{\"a\":1}")),
              "/qvapi/GetHomePage?cnt=20&from=0salt22.3.810.3.1MID1465963200{\"a\":1}");
    // A URL without the API path (the ad partner's) is signed whole.
    EXPECT_EQ(RequestSignature::signedURLPart("https://t.example/x?y=1"), "https://t.example/x?y=1");
    EXPECT_EQ(RequestSignature::sum(url, "salt", fields, std::nullopt),
              Digest::md5Hex("/qvapi/GetHomePage?cnt=20&from=0salt22.3.810.3.1MID1465963200"));
}

// The cookie and the signed text treat blank values differently. Cleaning them before signing as
// well would change the checksum.
TEST(RequestSignatureText, TheCookieSendsBlankTextsEmptyButSignsThemAsTheyAre) {
    RequestSignCookie fields;
    fields.osver = "<null>";
    fields.mid = "  ";
    fields.sum = "abc";
    Json cookie = fields.toJson();
    EXPECT_EQ(cookie["osver"], "");
    EXPECT_EQ(cookie["mid"], "");
    // Traced: "/qvapi/X", salt "s", cid 0, nothing for ver, then "<null>", the two spaces of mid,
    // and ts 0. The sum field set above is not part of the text.
    EXPECT_EQ(RequestSignature::signedText("/qvapi/X", "s", fields, std::nullopt), "/qvapi/Xs0<null>  0");

    // The server side reads the cookie back from among other cookies.
    fields.osver = "10.3.1";
    fields.mid = "MID";
    // Neighbours on both sides, one with JSON of its own, check that the reader stops at the end
    // of its own value.
    std::string header = "a=1; " + RequestSignature::cookieHeaderValue(fields) + "; b={\"x\":2}";
    auto read = RequestSignature::fromCookieHeader(header);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), fields.toJson());
    // The cookie name has to match whole: "xreqkey" merely ends in the right letters. The next
    // line cuts the JSON off before its closing brace, which also yields no result.
    EXPECT_FALSE(RequestSignature::fromCookieHeader("xreqkey={}"));
    EXPECT_FALSE(RequestSignature::fromCookieHeader("reqkey={\"ts\":1"));
}

// Each case sets the device and clock state first, because cid, net and ts are expected to follow
// it.
TEST_F(RequestSignatureTest, AGetIsSignedOverItsURLAsSent) {
    struct Case {
        DeviceFacts::Idiom idiom;
        double wallTime;
        int64_t clockOffset;
        ReachabilityStatus status;
        int64_t cid;
        int64_t ts;
        std::string net;
    };
    const std::vector<Case> cases = {
        {DeviceFacts::IdiomPhone, 1465963200.0, 0, ReachabilityStatusNotDetermined, 0, 1465963200, "4G"},
        {DeviceFacts::IdiomPad, 1465963200.0, 0, ReachabilityStatusViaWiFi, 2, 1465963200, "wifi"},
        // Server time 1465963141.9 is cut, never rounded.
        {DeviceFacts::IdiomPhone, 1465963200.9, -59, ReachabilityStatusViaWWAN, 0, 1465963141, "3G"},
    };
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage", "GET"), StubbedReply::json({{"errcode", 0}}));
    for (const auto& c : cases) {
        DeviceFacts::shared()->setIdiom(c.idiom);
        setWallDate(c.wallTime);
        // The offset is added to the device clock to give the signed time: 1465963200.9 - 59 =
        // 1465963141.9, which is sent as 1465963141.
        ZUVLoginToken::setclientTimeAndServerTimeOffset(c.clockOffset);
        Reachability::sharedReachability()->setStatus(c.status);
        // The generation is set in the Wi-Fi case too, where the expected net shows that it has no
        // effect. With the status not yet determined, the net is still the cellular generation,
        // "4G".
        Reachability::sharedReachability()->setCellularGeneration(c.net == "3G" ? ReachabilityCellular3G
                                                                                : ReachabilityCellular4G);
        Call call;
        ZUVDataManager::sharedDataManager()->getDataFromKey("GetHomePage", {{"cnt", 20}, {"from", 0}},
                                                            call.completion());
        runUntilIdle();
        ASSERT_EQ(call.completions, 1);

        URLRequest request = lastRequest();
        const std::string url = request.url.absoluteString();
        // The caller's parameters are joined by myuid, which is 0 here, and the keys stand in
        // alphabetical order.
        EXPECT_EQ(url, std::string(kProductionBase) + "/GetHomePage?cnt=20&from=0&myuid=0");
        Json cookie = signCookie(request.valueForHTTPHeaderField("Cookie"));
        ASSERT_TRUE(cookie.is_object()) << request.valueForHTTPHeaderField("Cookie").value_or("no cookie");
        EXPECT_EQ(cookie["cid"], c.cid) << c.cid;
        EXPECT_EQ(cookie["ts"], c.ts) << c.ts;
        EXPECT_EQ(cookie["net"], c.net);
        EXPECT_EQ(cookie["ver"], kVersion);
        EXPECT_EQ(cookie["osver"], "10.3.1");
        EXPECT_EQ(cookie["idfa"], DeviceFacts::shared()->advertisingIdentifier());
        // Checked first, so that the comparison of mid cannot pass with two empty values.
        EXPECT_FALSE(storedDeviceId().empty());
        EXPECT_EQ(cookie["mid"], storedDeviceId());
        EXPECT_EQ(cookie["sum"], expectedSum(url, cookie, std::nullopt)) << c.cid << " " << c.ts;
        // The fields are cid, ts, net, ver, osver, idfa, mid and sum; a ninth would fail here even
        // if the checksum still matched.
        EXPECT_EQ(cookie.size(), 8u);
    }
}

// The text holds a non-ASCII character, an ampersand and a quote, so a body serialised a second
// time with other escaping would give another checksum.
TEST_F(RequestSignatureTest, AJsonPostIsSignedOverTheBodyBytesSent) {
    stubs->stub(RequestStubs::pathIs("/qvapi/PublishComment", "POST"), StubbedReply::json({{"errcode", 0}}));
    Call call;
    ZUVDataManager::sharedDataManager()->getDataFromKey("PublishComment", {{"vid", 7}, {"text", "好 a&b\"c"}},
                                                        call.completion());
    runUntilIdle();
    ASSERT_EQ(call.completions, 1);

    URLRequest request = lastRequest();
    EXPECT_EQ(request.httpMethod, "POST");
    std::string body = request.body.readAll().value_or("");
    EXPECT_EQ(body, JSONRequestBuilder::serialise({{"myuid", 0}, {"text", "好 a&b\"c"}, {"vid", 7}}));
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), "application/json");
    Json cookie = signCookie(request.valueForHTTPHeaderField("Cookie"));
    ASSERT_TRUE(cookie.is_object());
    EXPECT_EQ(cookie["sum"], expectedSum(request.url.absoluteString(), cookie, body));
    // The sum without the body must differ; otherwise the check above would also pass for a
    // signature that left the body out.
    EXPECT_NE(cookie["sum"], expectedSum(request.url.absoluteString(), cookie, std::nullopt));
}

// Both the GET and the POST complete exactly once with an error, so a caller waiting for its
// completion is not left hanging.
TEST_F(RequestSignatureTest, WithoutASigningConstantNothingIsSent) {
    setSetting(SettingsKey::requestSignSalt, "");
    // This stub answers whatever arrives, so the failures below come from before the network and
    // not from an unmatched request.
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    Call get, post;
    auto manager = ZUVDataManager::sharedDataManager();
    manager->getDataFromKey("GetHomePage", {}, get.completion());
    manager->getDataFromKey("PublishComment", {}, post.completion());
    runUntilIdle();
    for (Call* call : {&get, &post}) {
        EXPECT_EQ(call->completions, 1);
        EXPECT_FALSE(call->success);
        EXPECT_TRUE(call->error);
    }
    EXPECT_TRUE(stubs->requests().empty());
}

}  // namespace
