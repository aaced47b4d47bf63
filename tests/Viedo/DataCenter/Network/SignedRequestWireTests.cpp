// The signed requests as a real server receives them.
#include <gtest/gtest.h>

#include <string>

#include "ApiClientTest.h"
#include "DataCenter/Network/RequestSignature.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "LoopbackServer.h"
#include "NSFileManager.h"
#include "Sandbox.h"

namespace {

// Sends the same calls over a loopback connection, so the checksum is verified against the bytes
// that arrived and not against the client's own request object.
class SignedRequestWireTest : public ApiClientTest {
protected:
    // The base set-up runs first and the redirect to the server second, so that the base cannot
    // put its own address back.
    void SetUp() override {
        ApiClientTest::SetUp();
        sendRequestsTo(server);
    }

    // The checksum the server recomputes from what it received.
    static void expectSignedAsReceived(const LoopbackServer::RecordedRequest& request,
                                       const std::optional<std::string>& body) {
        // The ASSERT macros return only from this helper, not from the test that calls it, so a
        // missing cookie is reported and the test goes on.
        auto header = request.headers.value("Cookie");
        ASSERT_TRUE(header);
        Json cookie = signCookie(header);
        ASSERT_TRUE(cookie.is_object()) << *header;
        // The raw target has no scheme or host, yet gives the same signed text as the full URL,
        // because signing begins at the API path.
        EXPECT_EQ(cookie["sum"], expectedSum(request.rawTarget, cookie, body)) << request.rawTarget;
        // The reading the local server uses agrees.
        auto read = RequestSignature::fromCookieHeader(*header);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->sum, RequestSignature::sum(request.rawTarget, kSalt, *read, body));
    }

    LoopbackServer server;
};

// The GET is checked without a body and the POST with its received body, both against the target
// exactly as it was sent.
TEST_F(SignedRequestWireTest, GetAndJsonPostArriveSignedOverWhatWasSent) {
    server.replyJson("GET", "/qvapi/GetHomePage", R"({"errcode":0,"data":{"n":1}})");
    server.replyJson("POST", "/qvapi/PublishComment", R"({"errcode":0})");
    auto manager = ZUVDataManager::sharedDataManager();
    Call get, post;
    manager->getDataFromKey("GetHomePage", {{"name", "精选 a&b"}, {"cnt", 20}}, get.completion());
    manager->getDataFromKey("PublishComment", {{"text", "好"}, {"vid", 3}}, post.completion());
    runUntilIdle();
    ASSERT_EQ(get.completions, 1);
    ASSERT_EQ(post.completions, 1);
    EXPECT_TRUE(get.result->success);
    EXPECT_EQ(get.result->dataOriginal(), Json({{"n", 1}}));
    EXPECT_TRUE(post.result->success);

    ASSERT_EQ(server.requestCount(), 2u);
    // The two calls are in flight together, so requests are told apart by method and no arrival
    // order is assumed.
    for (const auto& request : server.requests()) {
        if (request.method == "GET") {
            // The signature covers the percent-encoded form: the space is %20 and the ampersand
            // inside the value is %26, which keeps it from splitting the query.
            EXPECT_EQ(request.rawTarget, "/qvapi/GetHomePage?cnt=20&myuid=0&name=%E7%B2%BE%E9%80%89%20a%26b");
            expectSignedAsReceived(request, std::nullopt);
        } else {
            EXPECT_EQ(request.body, R"({"myuid":0,"text":"好","vid":3})");
            expectSignedAsReceived(request, request.body);
        }
    }
}

// The checksum of a multipart upload leaves the body out, unlike that of a JSON post.
TEST_F(SignedRequestWireTest, AnUploadSignsItsUrlAndSendsTheFileBeforeTheBytes) {
    server.replyJson("POST", "/qvapi/UserChangeImg", R"({"errcode":0})");
    const std::string path = Sandbox::documentsPath() + "/avatar.jpg";
    ASSERT_TRUE(NSFileManager::writeAtomically(path, std::string("file-bytes")));
    // The part is given the bytes "data" and then a file URL. The server must receive
    // "file-bytes", which shows that the file wins when both are set.
    auto part = ZUVUploadFile::create({'d', 'a', 't', 'a'}, "img", "head.jpg", "image/jpeg");
    part->fileUrl = NSURL::fileURLWithPath(path);
    Call call;
    // Type 0 selects the UserChangeImg path that the server is set up to answer.
    ZUVDataManager::sharedDataManager()->postFileType(0, {{"nick", "q"}}, {part}, call.completion());
    runUntilIdle();
    ASSERT_EQ(call.completions, 1);
    EXPECT_TRUE(call.success);

    auto request = server.lastRequest();
    EXPECT_EQ(request.path, "/qvapi/UserChangeImg");
    const auto* image = request.part("img");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->content, "file-bytes");
    EXPECT_EQ(image->fileName, "head.jpg");
    EXPECT_EQ(image->contentType, "image/jpeg");
    // The user id is added as a form part of its own here, where the GET carries it in the query.
    ASSERT_TRUE(request.part("myuid"));
    EXPECT_EQ(request.part("myuid")->content, "0");
    // No body is passed, so the sum must match on the URL and cookie fields alone.
    expectSignedAsReceived(request, std::nullopt);
}

}  // namespace
