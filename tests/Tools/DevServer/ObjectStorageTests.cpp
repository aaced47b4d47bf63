// The storage at "/cos": puts through the app's storage client with the
// grants "CosUploadVideoPrepare" hands out, and what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CloudStoragePutRequest.h"
#include "ObjectStorage.h"
#include "PublishingTest.h"
#include "StorageSignatures.h"
#include "URLSession.h"

namespace {

// Offers two ways to the storage. prepare() and put() come from the base fixture and follow the
// app's own path from grant to upload, while rawPut() builds the request by hand, so that a test
// can choose the path, signature and app id freely. get() reads objects back over HTTP to see what
// was really stored.
class ObjectStorageTest : public PublishingTest {
protected:
    // A request of the test's own making, sent and answered synchronously.
    SynchronousReply send(URLRequest request) {
        // Bounds the wait, as the calling thread is blocked until the answer is there. The request
        // was passed by value, so the caller's own is unchanged.
        request.timeoutInterval = 10;
        return URLSession::shared()->sendSynchronousRequest(request);
    }

    SynchronousReply get(const std::string& url, const std::string& range = {}) {
        URLRequest request(*NSURL::URLWithString(url));
        if (!range.empty()) request.setValueForHTTPHeaderField(range, "Range");
        return send(request);
    }

    // A put of `bytes` at `path` (below the server), signed with `sign`.
    SynchronousReply rawPut(const std::string& path, const std::string& sign, const std::string& bytes,
                            const std::string& appId = ObjectStorage::kAppId) {
        URLRequest request(*NSURL::URLWithString(server->webSiteBase() + path));
        request.httpMethod = "PUT";
        // An empty signature leaves the header out altogether, which is a different refusal from a
        // wrong signature.
        if (!sign.empty()) request.setValueForHTTPHeaderField(sign, "Authorization");
        request.setValueForHTTPHeaderField(appId, CloudStoragePutRequest::kAppIdField);
        request.setValueForHTTPHeaderField(ObjectStorage::kRegion, CloudStoragePutRequest::kRegionField);
        request.body = HTTPBody(bytes);
        return send(request);
    }

    // Parsing without exceptions: a body that is not JSON gives a discarded value instead of
    // throwing.
    static Json replyOf(const SynchronousReply& reply) { return Json::parse(reply.data, nullptr, false); }
};

TEST_F(ObjectStorageTest, AGrantedPutIsStoredWithItsProgressAndReadsBack) {
    signInNewAccount();
    const std::string video = sampleVideo();
    auto prepared = prepare(video, coverFile());
    ASSERT_TRUE(prepared.result->success) << prepared.result->errmsg;
    const Json grant = prepared.result->dataOriginal();
    EXPECT_EQ(grant["appid"], ObjectStorage::kAppId);
    EXPECT_EQ(grant["region"], ObjectStorage::kRegion);
    EXPECT_EQ(grant["video_bucket"], "videos");
    EXPECT_EQ(grant["img_bucket"], "covers");
    // The second prepare is for the same two files, so a name derived from their contents alone
    // would fail here.
    EXPECT_NE(grant["video_name"], prepare(video, coverFile()).result->dataOriginal()["video_name"])
        << "every prepare names new objects";

    int64_t reported = 0;
    CloudStorageResponse stored = put(grant, "video", video, true, &reported);
    ASSERT_TRUE(stored.succeeded()) << stored.message;
    // The progress reported has to reach the size of the whole file.
    EXPECT_EQ(reported, fileSize(video));
    const std::string expected = *NSFileManager::stringContentsAtPath(video);
    // rfind() from position 0 can only match at the very start, so 0 means that the URL begins
    // with this prefix.
    EXPECT_EQ(stored.sourceURL.rfind(server->webSiteBase() + "/cos/videos/", 0), 0u) << stored.sourceURL;

    auto whole = get(stored.sourceURL);
    ASSERT_TRUE(whole.response);
    EXPECT_EQ(whole.response->statusCode, 200);
    // Compared inside EXPECT_TRUE, so a failure does not print the whole video.
    EXPECT_TRUE(whole.data == expected);
    auto part = get(stored.sourceURL, "bytes=4-11");
    ASSERT_TRUE(part.response);
    EXPECT_EQ(part.response->statusCode, 206);
    // Both ends of a byte range are included: 4 to 11 is 8 bytes.
    EXPECT_EQ(part.data, expected.substr(4, 8));
}

TEST_F(ObjectStorageTest, SignaturesMustBeTheObjectsOwnAndCurrent) {
    signInNewAccount();
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    const Json grant = prepare(video, cover).result->dataOriginal();

    // The cover's signature does not sign the video.
    Json swapped = grant;
    // Only the signature is exchanged. It is genuine and current, but made out for another object.
    swapped["video_auth"] = grant["img_auth"];
    auto wrong = put(swapped, "video", video);
    EXPECT_EQ(wrong.code, CloudStorageCode::kSignatureRefused);
    EXPECT_EQ(wrong.reason(), CloudStorageReason::kSignatureMismatch);

    // Built from the grant's own names, so the path is in order and only the signature can be the
    // reason for a refusal.
    const std::string path = "/cos/videos/" + grant.value("video_dir", "") + "/" + grant.value("video_name", "");
    auto missing = rawPut(path, "", "bytes");
    ASSERT_TRUE(missing.response);
    EXPECT_EQ(missing.response->statusCode, 403);
    EXPECT_EQ(replyOf(missing)["reason"], CloudStorageReason::kSignatureMissing);
    // Well formed and far from expiring, so it is refused for the signature itself and not as
    // missing or expired.
    auto forged = rawPut(path, "expiry=9999999999;size=99;signature=" + std::string(40, 'a'), "bytes");
    EXPECT_EQ(replyOf(forged)["reason"], CloudStorageReason::kSignatureMismatch);

    // An hour on, the grant has run out.
    advance(VideoPublishing::kGrantSeconds + 1);
    // This is the cover's own signature, unused until now, which leaves its age as the only reason
    // to refuse it.
    auto late = put(grant, "img", cover);
    EXPECT_EQ(late.code, CloudStorageCode::kSignatureRefused);
    EXPECT_EQ(late.reason(), CloudStorageReason::kSignatureExpired);
    // Reads the path that the swapped, missing and forged signatures all aimed at.
    EXPECT_EQ(get(server->webSiteBase() + path).response->statusCode, 404) << "nothing refused was stored";
}

TEST_F(ObjectStorageTest, InsertOnlyKeepsTheFirstObjectAndALongerBodyIsRefused) {
    signInNewAccount();
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    const Json grant = prepare(video, cover).result->dataOriginal();
    auto first = put(grant, "img", cover);
    ASSERT_TRUE(first.succeeded()) << first.message;
    auto again = put(grant, "img", cover);
    // One grant may be used for several puts while it is current. The second fails because the
    // object exists, not because the signature was spent.
    EXPECT_EQ(again.code, CloudStorageCode::kObjectExists);
    EXPECT_EQ(again.reason(), "ObjectExists");
    auto replaced = put(grant, "img", cover, false);
    EXPECT_TRUE(replaced.succeeded()) << "without insert-only an object is replaced";

    // The grant's size is the most a put may send.
    const std::string larger = Sandbox::temporaryDirectory() + "/larger.mp4";
    // One byte more than the video the grant was prepared for, the smallest excess there is.
    ASSERT_TRUE(NSFileManager::writeAtomically(larger, *NSFileManager::stringContentsAtPath(video) + "x"));
    auto tooLong = put(grant, "video", larger);
    EXPECT_EQ(tooLong.code, CloudStorageCode::kTooLarge);
    // Insert-only applies here as well, so a partial object left by the refused put would make
    // this one fail with kObjectExists.
    auto stored = put(grant, "video", video);
    EXPECT_TRUE(stored.succeeded()) << "the refused put left nothing in the way: " << stored.message;
}

TEST_F(ObjectStorageTest, HostileNamesAndStrangersAreRefusedBeforeTheDisk) {
    const StorageNames::ObjectName object{"videos", "u1", "a.mp4"};
    // Valid for videos/u1/a.mp4 only, for up to 100 bytes and with a far expiry. The five bytes
    // sent below fit, so size and age play no part in the refusals.
    const std::string sign = StorageSignatures::issue(kStorageKey, object, 100, 9999999999);
    // Percent escapes hide the characters a name may not have: %2E is a dot, %2F a slash, %00 a
    // zero byte and %20 a space. The others have a leading dot or lack the object's name.
    for (const char* path : {"/cos/videos/u1/%2E%2E", "/cos/videos/%2E%2E%2F%2E%2E%2Fescape.mp4",
                             "/cos/%2E%2E/u1/escape.mp4", "/cos/videos/u1/a%00b.mp4", "/cos/videos/.hidden",
                             "/cos/videos", "/cos/videos/u1/a%20b.mp4"}) {
        auto refused = rawPut(path, sign, "bytes");
        ASSERT_TRUE(refused.response) << path;
        // The signature does not belong to these paths either, and that alone would give 403.
        // Expecting 400 means the name is judged before the signature.
        EXPECT_EQ(refused.response->statusCode, 400) << path;
        EXPECT_EQ(replyOf(refused)["code"], CloudStorageCode::kBadRequest) << path;
    }
    // The path and signature are good here, and the put below succeeds with both, so only the app
    // id makes the difference.
    auto stranger = rawPut("/cos/videos/u1/a.mp4", sign, "bytes", "another-app");
    EXPECT_EQ(replyOf(stranger)["reason"], "WrongApp");
    auto signedPut = rawPut("/cos/videos/u1/a.mp4", sign, "bytes");
    EXPECT_EQ(replyOf(signedPut)["code"], 0) << "the same put from the app is stored: " << signedPut.data;

    // Nothing landed beside or above the storage's folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sandbox::temporaryDirectory())) {
        // "escape.mp4" is what the climbing paths would have created and "a b.mp4" is the decoded
        // form of a%20b.mp4. The search covers the whole temporary directory, not just the
        // storage's folder.
        EXPECT_NE(entry.path().filename(), "escape.mp4") << entry.path();
        EXPECT_NE(entry.path().filename(), "a b.mp4") << entry.path();
    }
}

}  // namespace
