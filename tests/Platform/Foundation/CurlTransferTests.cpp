/*
 * Checks what one transfer leaves behind on a libcurl handle that a pool hands to the next. A test
 * builds a request, runs it through CurlTransfer against a local server and compares the outcome
 * with what that server recorded. Transfers run one after another on the test's thread, and each
 * must be gone before the next begins, or the handle could not be reused. The last test brings its
 * own servers and pools to see what happens when a reply is lost on a kept connection.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CurlHandlePool.h"
#include "CurlTransfer.h"
#include "LoopbackServer.h"
#include "QuavelTest.h"
#include "ReplyLosingServer.h"
#include "Sandbox.h"
#include "URLError.h"

namespace {

class CurlTransferTest : public QuavelTest {
protected:
    URLRequest request(const std::string& method, const std::string& path, const std::string& body = {}) {
        URLRequest made(*NSURL::URLWithString(server.url(path)));
        made.httpMethod = method;
        if (!body.empty()) made.body = HTTPBody(body);
        return made;
    }

    // Runs one transfer on a handle of `pool` on this thread.
    TransferOutcome perform(URLRequest request, std::optional<URLResponse>* response = nullptr,
                            std::optional<TransferCounts>* counts = nullptr) {
        // Being local, the transfer ends with this call and its handle goes back to the pool,
        // where the next call finds it.
        CurlTransfer transfer(std::make_shared<const URLRequest>(std::move(request)), ReplyBodyDestination::Memory, {},
                              &pool);
        // prepare() must succeed before perform() may run. On an error here the caller's response
        // and counts stay untouched, which is why tests assert that they are set before reading
        // them.
        if (auto error = transfer.prepare(10.0, 0)) return TransferOutcome{error, {}};
        TransferOutcome outcome = transfer.perform();
        TransferReport report = transfer.takeReport();
        if (response) *response = report.response;
        if (counts) *counts = report.progress;
        return outcome;
    }

    LoopbackServer server;
    CurlHandlePool pool;
};

// Options stay on a libcurl easy handle until they are changed or reset, so the requests cross
// from HEAD to POST, POST to GET, GET to PUT and PUT to POST. A leftover no-body setting, body or
// method would show in a reply or in what the server recorded.
TEST_F(CurlTransferTest, AHandleFromThePoolCarriesNothingOfItsLastRequest) {
    server.replyJson("GET", "/a", R"({"n":1})");
    server.replyJson("POST", "/a", R"({"n":2})");
    server.replyJson("PUT", "/a", R"({"n":3})");
    LoopbackServer::Reply head;
    head.headers.set("Content-Type", "application/json");
    server.reply("HEAD", "/a", head);

    // Each request leaves the one handle in the pool to the next.
    std::optional<URLResponse> response;
    EXPECT_EQ(perform(request("HEAD", "/a"), &response).body, "");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 200);
    URLRequest traced = request("POST", "/a", "x=1");
    traced.setValueForHTTPHeaderField("1", "X-Trace");
    EXPECT_EQ(perform(traced).body, R"({"n":2})");
    EXPECT_EQ(perform(request("GET", "/a")).body, R"({"n":1})") << "neither a HEAD nor a POST any more";
    EXPECT_EQ(perform(request("PUT", "/a", "y=2")).body, R"({"n":3})");
    EXPECT_EQ(perform(request("POST", "/a", "z=3")).body, R"({"n":2})") << "no longer a PUT";
    EXPECT_EQ(perform(request("GET", "/a")).body, R"({"n":1})");

    const auto requests = server.requests();
    // Stops on a wrong count, because the loop below indexes the requests by the positions of the
    // expected list.
    ASSERT_EQ(requests.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"HEAD", ""}, {"POST", "x=1"}, {"GET", ""}, {"PUT", "y=2"}, {"POST", "z=3"}, {"GET", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i].method, expected[i].first) << i;
        EXPECT_EQ(requests[i].body, expected[i].second) << i;
        // No form type libcurl would add to a body, none on a request
        // without one, and no waiting for "100 Continue".
        EXPECT_FALSE(requests[i].headers.contains("Content-Type")) << i;
        EXPECT_FALSE(requests[i].headers.contains("Expect")) << i;
        // The header was set on the second request alone, index 1; finding it at a later index
        // means it stuck to the handle.
        EXPECT_EQ(requests[i].headers.contains("X-Trace"), i == 1) << i;
    }
}

TEST_F(CurlTransferTest, CountsComeRightWhetherTheHandlesLastRequestSentABodyOrNot) {
    // A GET counts the body bytes it took in; a request with a body also
    // counts what it sent. One handle carries them all, in turn.
    const std::string reply(70000, 'r');
    const std::string sent(50000, 's');
    LoopbackServer::Reply big;
    big.body = reply;
    server.reply("GET", "/big", big);
    server.reply("POST", "/big", big);
    struct Case {
        const char* method;
        std::string body;
    };
    // Alternating crosses from GET to POST and back on the one handle. A GET has an empty body
    // here, so both of its sending counts must be 0, not the 50,000 of the request before.
    const std::vector<Case> cases = {{"GET", ""}, {"POST", sent}, {"GET", ""}, {"POST", sent}};
    for (const auto& c : cases) {
        std::optional<TransferCounts> counts;
        TransferOutcome outcome = perform(request(c.method, "/big", c.body), nullptr, &counts);
        EXPECT_FALSE(outcome.error) << c.method;
        EXPECT_EQ(outcome.body.size(), reply.size()) << c.method;
        ASSERT_TRUE(counts) << c.method;
        EXPECT_EQ(counts->received, int64_t(reply.size())) << c.method;
        EXPECT_EQ(counts->toReceive, int64_t(reply.size())) << c.method;
        EXPECT_EQ(counts->sent, int64_t(c.body.size())) << c.method;
        EXPECT_EQ(counts->toSend, int64_t(c.body.size())) << c.method;
    }
}

TEST_F(CurlTransferTest, AHandleWhoseTransferNeverStartedServesTheNextOne) {
    server.replyJson("GET", "/a", R"({"n":1})");
    {
        // A new handle, given back without its transfer ever being set up.
        CurlTransfer refused(std::make_shared<const URLRequest>(request("GET", "/a")), ReplyBodyDestination::File,
                             Sandbox::temporaryDirectory() + "/no such folder/reply", &pool);
        // The folder in the path does not exist, so setting up fails before a request goes out.
        // The count of 1 at the end confirms that only the second transfer reached the server.
        auto error = refused.prepare(10.0, 0);
        EXPECT_TRUE(URLError::isKind(error, URLErrorKind::CannotCreateFile));
    }
    std::optional<URLResponse> response;
    TransferOutcome outcome = perform(request("GET", "/a"), &response);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.body, R"({"n":1})");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 200);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(CurlTransferTest, ARequestThatChangesStateIsNotSentAgainWhenItsReplyIsLost) {
    // The server takes the request in on a kept connection and closes it
    // without a reply. libcurl would send it again on a new connection: fine
    // for a GET, a second booking for anything else.
    const std::string file = Sandbox::temporaryDirectory() + "/video.mp4";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a transfer reads it.
    std::ofstream(file, std::ios::binary) << std::string(100'000, 'v');
    struct Case {
        const char* name;
        const char* method;
        HTTPBody body;
        bool sentAgain;
    };
    // The upload is 8 bytes of text followed by 100,000 from the file, so 100,008 bytes should
    // arrive.
    HTTPBody upload("--form\r\n");
    upload.appendFile(file, 100'000);
    const std::vector<Case> cases = {
        {"a tip", "POST", HTTPBody("giftid=1&amount=1"), false},
        {"a POST without a body", "POST", HTTPBody(), false},
        {"an upload from a file", "POST", upload, false},
        {"a put", "PUT", HTTPBody("object"), false},
        {"a GET", "GET", HTTPBody(), true},
    };
    for (const Case& c : cases) {
        ReplyLosingServer losing;
        CurlHandlePool handles;  // one handle, whose connection the second request reuses
        auto run = [&](const char* method, const std::string& path, const HTTPBody& body) {
            URLRequest made(*NSURL::URLWithString(losing.url(path)));
            made.httpMethod = method;
            made.body = body;
            CurlTransfer transfer(std::make_shared<const URLRequest>(std::move(made)), ReplyBodyDestination::Memory, {},
                                  &handles);
            if (auto error = transfer.prepare(10.0, 0)) return TransferOutcome{error, {}};
            return transfer.perform();
        };
        // Leaves an open connection for the next request. libcurl resends by itself only when a
        // reused connection closes before any of the reply came, so without this step no case
        // would risk a second send.
        ASSERT_FALSE(run("GET", "/warm", HTTPBody()).error) << c.name;
        TransferOutcome outcome = run(c.method, "/tip", c.body);

        // The GET arrives twice, first on the kept connection that closes and then on a new one
        // that brings the reply. The others must arrive once and report the lost connection.
        EXPECT_EQ(losing.arrivalsAt("/tip"), c.sentAgain ? 2u : 1u) << c.name;
        if (c.sentAgain) {
            EXPECT_FALSE(outcome.error) << c.name;
            EXPECT_EQ(outcome.body, R"({"errcode":0})") << c.name;
        } else {
            EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::NetworkConnectionLost))
                << c.name << ": " << (outcome.error ? outcome.error->localizedDescription() : "no error");
        }
        // The request whose reply was lost must still have arrived with its full body; the /warm
        // request is left out.
        for (const auto& arrival : losing.arrivals()) {
            if (arrival.path != "/tip") continue;
            EXPECT_EQ(arrival.body.size(), c.body.length()) << c.name;
        }
    }
}

}  // namespace
