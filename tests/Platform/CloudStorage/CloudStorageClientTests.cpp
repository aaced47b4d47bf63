/*
 * Runs a cloud storage client against a loopback HTTP server and checks both ends: what arrived at
 * the server and what the client reported. The fixture points the endpoint setting at the server,
 * creates the client and attaches a recorder for its completion and progress handlers. A test then
 * sets the server's reply, puts a file from the sandbox and turns the run loop, because reports
 * arrive there and not during the call. The recorder is shared by all puts of a test, so loops
 * clear its completions before each case.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CloudStorageClient.h"
#include "CloudStoragePutRequest.h"
#include "Log.h"
#include "LoopbackServer.h"
#include "NSFileManager.h"
#include "NSRunLoop.h"
#include "QuavelTest.h"
#include "Settings.h"

namespace {

// A well-formed success reply. Its source URL is only parsed and compared as text, so nothing has
// to listen at that address.
constexpr const char* kStored = R"({"code":0,"message":"stored","source_url":"http://127.0.0.1:1/cos/v/a.mp4"})";

// What a client reported, and whether every report came on the main thread.
struct Reports {
    std::vector<std::pair<CloudStorageResponse, int64_t>> completions;  // response, taskId
    std::vector<std::pair<int64_t, int64_t>> progress;  // bytes sent now, total
    // Once false it stays false: clearing the completions between cases does not reset it, so one
    // check at the end covers the whole test.
    bool onMainThread = true;

    // Both handlers keep a pointer to this object, so it must stay in place for as long as a put
    // may still report.
    void attach(CloudStorageClient& client) {
        client.setCompletionHandler([this](const CloudStorageResponse& response, const Json& context) {
            onMainThread = onMainThread && isMainThread();
            // A context without a task id is recorded as 0. Task numbers start above 0, so a
            // missing id cannot pass for a real one.
            completions.emplace_back(response, context.value(CloudStorageClient::kTaskIdKey, int64_t{0}));
        });
        client.setProgressHandler([this](int64_t sent, int64_t total) {
            onMainThread = onMainThread && isMainThread();
            progress.emplace_back(sent, total);
        });
    }
    // Each progress report carries the bytes sent since the one before, not a running total, so
    // the sum must come to the size of the file.
    int64_t bytesReported() const {
        int64_t sum = 0;
        for (const auto& [sent, total] : progress) sum += sent;
        return sum;
    }
};

class CloudStorageClientTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // The endpoint ends in a slash, yet the tests expect /cos/videos with a single one, so the
        // client has to join the two without doubling it.
        setSetting(SettingsKey::cloudStorageEndpoint, server.url("/cos/"));
        client = CloudStorageClient::create("app-1", "local");
        reports.attach(*client);
    }

    std::string writeFile(const std::string& name, const std::string& bytes) {
        const std::string path = sandboxHome() + "/" + name;
        EXPECT_TRUE(NSFileManager::writeAtomically(path, bytes));
        return path;
    }

    // A complete task that the client accepts; tests spoil one field at a time. The space in the
    // file name exercises escaping, and the signature holds a phrase that can be searched for in
    // the log.
    std::shared_ptr<CloudStoragePutTask> task(const std::string& path) {
        auto made = CloudStoragePutTask::create();
        made->sign = "expiry=9;size=9;signature=secret-signature-text";
        made->filePath = path;
        made->fileName = "clip one.mp4";
        made->bucket = "videos";
        made->directory = "u1/2024";
        made->insertOnly = true;
        return made;
    }

    // Built with the fixture, so it already has an address when SetUp asks for its URL.
    LoopbackServer server;
    std::shared_ptr<CloudStorageClient> client;
    Reports reports;
};

TEST_F(CloudStorageClientTest, PutsTheFileWithItsFieldsAndReportsOnTheMainQueue) {
    std::string bytes(3 << 20, '\0');
    // Multiplying by 7 runs through all 256 byte values before repeating, zero included, so a body
    // cut at a zero byte or treated as text would not compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    auto put = task(writeFile("clip.mp4", bytes));
    server.replyJson("PUT", "/cos/videos/u1/2024/clip one.mp4", kStored);

    client->putObject(put);
    EXPECT_TRUE(reports.completions.empty()) << "reports come on the main queue, not during the call";
    // Waited for by its outcome: a loaded machine may take the server past
    // the network thread's quiet period on 3 MiB, which ends an idle wait.
    ASSERT_TRUE(runUntil([&] { return !reports.completions.empty(); }));
    // Lets anything still queued arrive, so that a second completion for the same put would be
    // caught by the count below.
    runUntilIdle();

    ASSERT_EQ(reports.completions.size(), 1u);
    const auto& [response, taskId] = reports.completions.front();
    EXPECT_EQ(response.code, CloudStorageCode::kSuccess) << response.message;
    EXPECT_EQ(response.sourceURL, "http://127.0.0.1:1/cos/v/a.mp4");
    EXPECT_EQ(response.data.value("message", ""), "stored");
    EXPECT_EQ(taskId, put->taskId());
    ASSERT_FALSE(reports.progress.empty());
    EXPECT_EQ(reports.bytesReported(), static_cast<int64_t>(bytes.size()));
    for (const auto& [sent, total] : reports.progress) {
        EXPECT_GT(sent, 0);
        EXPECT_EQ(total, static_cast<int64_t>(bytes.size()));
    }
    EXPECT_TRUE(reports.onMainThread);
    EXPECT_EQ(client->putsUnderWay(), 0u);

    auto arrived = server.lastRequest();
    EXPECT_EQ(arrived.method, "PUT");
    // The reply was registered under the path with a plain space, while the raw target shows what
    // went over the wire, with the space as %20.
    EXPECT_EQ(arrived.rawTarget, "/cos/videos/u1/2024/clip%20one.mp4");
    EXPECT_EQ(arrived.headers.value("Authorization"), put->sign);
    EXPECT_EQ(arrived.headers.value(CloudStoragePutRequest::kAppIdField), "app-1");
    EXPECT_EQ(arrived.headers.value(CloudStoragePutRequest::kRegionField), "local");
    EXPECT_EQ(arrived.headers.value(CloudStoragePutRequest::kInsertOnlyField), "1");
    EXPECT_TRUE(arrived.body == bytes);
}

TEST_F(CloudStorageClientTest, EachLevelOfTheAddressIsEscapedOnItsOwn) {
    using CloudStoragePutRequest::objectURL;
    EXPECT_EQ(objectURL("http://h/cos", "b", "", "n.mp4"), "http://h/cos/b/n.mp4");
    // Slashes at the ends of the directory are dropped and those inside separate its levels, so
    // /a/b/ becomes a/b.
    EXPECT_EQ(objectURL("http://h/cos", "b", "/a/b/", "n"), "http://h/cos/b/a/b/n");
    EXPECT_EQ(objectURL("http://h/cos", "b", "a//b", "n"), "http://h/cos/b/a//b/n") << "the service judges it";
    // In the bucket and the file name a slash is data and becomes %2F, so ../b stays one level as
    // ..%2Fb. The directory is split at its slashes, and its .. passes through unchanged. A ? or #
    // in the name is escaped too, or it would start a query or fragment.
    EXPECT_EQ(objectURL("http://h/cos", "../b", "..", "x/../y?z#"), "http://h/cos/..%2Fb/../x%2F..%2Fy%3Fz%23");
    // The put without an insert-only flag sends no such field.
    auto put = task(writeFile("a.jpg", "jpeg"));
    put->insertOnly = false;
    URLRequest request = CloudStoragePutRequest::make("http://h/cos", "a", "r", *put, 4);
    // The field must be absent, not present with a value such as 0.
    EXPECT_FALSE(request.valueForHTTPHeaderField(CloudStoragePutRequest::kInsertOnlyField));
    EXPECT_EQ(request.httpMethod, "PUT");
    EXPECT_EQ(request.body.length(), 4u);
}

TEST_F(CloudStorageClientTest, ATaskThatCannotBeSentFailsAtOnceThroughTheCompletion) {
    const std::string file = writeFile("clip.mp4", "bytes");
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(CloudStoragePutTask&);
        int64_t code;
    };
    const Case cases[] = {
        {"no signature", [](CloudStoragePutTask& t) { t.sign.clear(); }, CloudStorageCode::kTaskRefused},
        {"no bucket", [](CloudStoragePutTask& t) { t.bucket.clear(); }, CloudStorageCode::kTaskRefused},
        {"no file", [](CloudStoragePutTask& t) { t.filePath.clear(); }, CloudStorageCode::kTaskRefused},
        {"no name", [](CloudStoragePutTask& t) { t.fileName.clear(); }, CloudStorageCode::kTaskRefused},
        {"a missing file", [](CloudStoragePutTask& t) { t.filePath += ".gone"; }, CloudStorageCode::kFileUnreadable},
        {"a folder", [](CloudStoragePutTask& t) { t.filePath = "/tmp"; }, CloudStorageCode::kFileUnreadable},
    };
    for (const auto& c : cases) {
        reports.completions.clear();
        // Every case starts from a fresh good task, so the one spoiled field is the only cause of
        // the code that comes back.
        auto put = task(file);
        c.spoil(*put);
        client->putObject(put);
        // Even a task refused without any network work reports later from the run loop, so a
        // caller never gets its completion inside putObject.
        EXPECT_TRUE(reports.completions.empty()) << c.what;
        runUntilIdle();
        ASSERT_EQ(reports.completions.size(), 1u) << c.what;
        EXPECT_EQ(reports.completions[0].first.code, c.code) << c.what;
        EXPECT_EQ(reports.completions[0].second, put->taskId()) << c.what;
    }
    // All six cases were turned down locally; the server saw none of them.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(reports.onMainThread);
}

TEST_F(CloudStorageClientTest, RepliesThatAreNoStoredObjectAndLostConnectionsAreFailedPuts) {
    const std::string file = writeFile("clip.mp4", "bytes");
    struct Case {
        const char* what;
        LoopbackServer::Reply reply;
        int64_t code;
    };
    // The first two rows are replies with status 200 that still count as malformed, the third
    // passes on the service's own code, and the last cuts off a reply that would have meant
    // success, which must count as a failed transfer.
    const Case cases[] = {
        {"not JSON", {200, {}, "<html>", {}, false}, CloudStorageCode::kMalformedReply},
        {"a hostile source URL", {200, {}, R"({"code":0,"source_url":"file:///etc/passwd"})", {}, false},
         CloudStorageCode::kMalformedReply},
        {"refused", {409, {}, R"({"code":-409,"message":"exists"})", {}, false}, CloudStorageCode::kObjectExists},
        {"cut off", {200, {}, kStored, std::size_t{5}, false}, CloudStorageCode::kTransportFailed},
    };
    for (const auto& c : cases) {
        reports.completions.clear();
        // The reply serves one request only, so each case has to register its own.
        server.replyOnce("PUT", "/cos/videos/u1/2024/clip one.mp4", c.reply);
        client->putObject(task(file));
        runUntilIdle();
        ASSERT_EQ(reports.completions.size(), 1u) << c.what;
        EXPECT_EQ(reports.completions[0].first.code, c.code) << c.what;
        EXPECT_FALSE(reports.completions[0].first.succeeded()) << c.what;
    }
}

TEST_F(CloudStorageClientTest, OnlyLoopbackGoesInTheClearAndCertificatesAreChecked) {
    const std::string file = writeFile("clip.mp4", "bytes");
    LoopbackServer untrusted(LoopbackServer::Options{.selfSignedTLS = true});
    untrusted.replyJson("PUT", "/cos/videos/u1/2024/clip one.mp4", kStored);
    // Two ways to fail before a request is made: plain HTTP to a host that is not loopback, and
    // TLS to a loopback server whose certificate is self-signed. Both end as a transport failure.
    for (const std::string& endpoint : {std::string("http://storage.example.com/cos"), untrusted.url("/cos")}) {
        reports.completions.clear();
        // The client was created in SetUp with another endpoint, so this works only because the
        // setting is read again for each put.
        setSetting(SettingsKey::cloudStorageEndpoint, endpoint);
        client->putObject(task(file));
        runUntilIdle();
        ASSERT_EQ(reports.completions.size(), 1u) << endpoint;
        EXPECT_EQ(reports.completions[0].first.code, CloudStorageCode::kTransportFailed) << endpoint;
    }
    EXPECT_EQ(untrusted.requestCount(), 0u) << "no request goes past a certificate nobody vouches for";

    reports.completions.clear();
    setSetting(SettingsKey::cloudStorageEndpoint, "");
    client->putObject(task(file));
    runUntilIdle();
    ASSERT_EQ(reports.completions.size(), 1u);
    EXPECT_EQ(reports.completions[0].first.code, CloudStorageCode::kNoEndpoint);
}

TEST_F(CloudStorageClientTest, TheSignatureNeverReachesTheLog) {
    std::ostringstream logged;
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(logged));
    const LogLevel level = Log::level();
    // The most detailed level, so that a signature written in a debugging line would be caught as
    // well. The old level is put back before the checks, since a failed ASSERT returns from the
    // test at once.
    Log::setLevel(LogLevel::Verbose);
    const std::string file = writeFile("clip.mp4", "bytes");
    server.replyJson("PUT", "/cos/videos/u1/2024/clip one.mp4", R"({"code":-403,"message":"wrong"})", 403);
    client->putObject(task(file));
    // Takes the second way to fail: the first put is refused by the server with 403, this one by
    // the client for want of a bucket. Neither message may quote the task's signature.
    auto unsigned_ = task(file);
    unsigned_->bucket.clear();
    client->putObject(unsigned_);
    runUntilIdle();
    Log::flush();
    Log::setLevel(level);
    ASSERT_EQ(reports.completions.size(), 2u);
    // Shows that the log was really captured; without it the search for the signature would also
    // pass on an empty log.
    EXPECT_NE(logged.str().find("failed"), std::string::npos) << "the failure is logged: " << logged.str();
    EXPECT_EQ(logged.str().find("secret-signature-text"), std::string::npos) << logged.str();
}

TEST_F(CloudStorageClientTest, AReplacedClientStillReportsItsPutsAndACancelledOneReportsNothing) {
    const std::string file = writeFile("clip.mp4", "bytes");
    server.replyJson("PUT", "/cos/videos/u1/2024/clip one.mp4", kStored);
    client->putObject(task(file));
    // Gives up the fixture's reference while the put is under way. The put and its handlers must
    // live on without it, so exactly one completion still arrives.
    client.reset();  // its owner made a new one
    runUntilIdle();
    EXPECT_EQ(reports.completions.size(), 1u);

    reports.completions.clear();
    client = CloudStorageClient::create("app-1", "local");
    // Handlers belong to one client, so the new one needs its own. Otherwise the empty list below
    // would prove nothing about cancelling.
    reports.attach(*client);
    client->putObject(task(file));
    // The put counts as under way as soon as putObject returns, before the run loop turns, so
    // cancelAll has something to cancel.
    EXPECT_EQ(client->putsUnderWay(), 1u);
    client->cancelAll();
    runUntilIdle();
    EXPECT_TRUE(reports.completions.empty());
    EXPECT_EQ(client->putsUnderWay(), 0u);
}

}  // namespace
