/*
 * Feeds the reply reader pairs of HTTP status and body and checks the response it makes of them.
 * It needs no server, since the reader works on the text alone. A reply succeeds only with code 0,
 * a good status and an http or https source URL; a refusal keeps the service's own code, and the
 * rest is malformed.
 */
#include <gtest/gtest.h>

#include <string>

#include "CloudStorageReplyReader.h"

namespace {

TEST(CloudStorageReplyReader, ReadsStoredObjectsAndRefusalsAndFailsEverythingElse) {
    using namespace CloudStorageCode;
    struct Case {
        const char* what;
        int64_t status;
        std::string body;
        int64_t code;
        const char* sourceURL;
    };
    // The rows from "no code" on each break one condition: the code must be a number, success
    // needs a matching status, and the source URL must be present, well formed and http or https.
    // The last two rows are valid JSON refused for nesting 40 deep and for more than 70000 bytes.
    const Case cases[] = {
        {"stored", 200, R"({"code":0,"message":"stored","source_url":"http://127.0.0.1:9/cos/v/a.mp4"})", kSuccess,
         "http://127.0.0.1:9/cos/v/a.mp4"},
        {"stored on https", 200, R"({"code":0,"source_url":"https://cdn.example.com/v/a.mp4"})", kSuccess,
         "https://cdn.example.com/v/a.mp4"},
        {"refused with its code", 409, R"({"code":-409,"message":"exists","reason":"ObjectExists"})", kObjectExists, ""},
        {"a refusal keeps its code whatever the status", 200, R"({"code":-403,"message":"no"})", kSignatureRefused, ""},
        {"not JSON", 502, "<html>bad gateway</html>", kMalformedReply, ""},
        {"empty", 200, "", kMalformedReply, ""},
        {"not an object", 200, "[0]", kMalformedReply, ""},
        {"no code", 200, R"({"message":"stored","source_url":"http://h/a"})", kMalformedReply, ""},
        {"a code as text", 200, R"({"code":"0","source_url":"http://h/a"})", kMalformedReply, ""},
        {"success under an error status", 500, R"({"code":0,"source_url":"http://h/a"})", kMalformedReply, ""},
        {"no source URL", 200, R"({"code":0})", kMalformedReply, ""},
        {"a file URL", 200, R"({"code":0,"source_url":"file:///etc/passwd"})", kMalformedReply, ""},
        {"a script URL", 200, R"js({"code":0,"source_url":"javascript:alert(1)"})js", kMalformedReply, ""},
        {"another scheme", 200, R"({"code":0,"source_url":"ftp://h/a.mp4"})", kMalformedReply, ""},
        {"not a URL", 200, R"({"code":0,"source_url":"http://h/a b"})", kMalformedReply, ""},
        {"too deep", 200, std::string(40, '[') + std::string(40, ']'), kMalformedReply, ""},
        {"too large", 200, R"({"code":0,"pad":")" + std::string(70000, 'x') + R"("})", kMalformedReply, ""},
    };
    for (const auto& c : cases) {
        CloudStorageResponse response = CloudStorageReplyReader::read(c.status, c.body);
        EXPECT_EQ(response.code, c.code) << c.what;
        EXPECT_EQ(response.sourceURL, c.sourceURL) << c.what;
        EXPECT_EQ(response.succeeded(), c.code == kSuccess) << c.what;
        // Every failure must carry some message, also when the body had none to give, as with an
        // empty reply.
        EXPECT_TRUE(c.code == kSuccess || !response.message.empty()) << c.what;
    }
    // The reason is read from the reply's own field and is empty when the body could not be
    // parsed.
    EXPECT_EQ(CloudStorageReplyReader::read(409, R"({"code":-409,"reason":"ObjectExists"})").reason(), "ObjectExists");
    EXPECT_EQ(CloudStorageReplyReader::read(200, "nonsense").reason(), "");
}

}  // namespace
