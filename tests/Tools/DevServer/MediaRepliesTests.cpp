// Media bodies over HTTP with byte ranges, from a file and from memory, on
// a real loopback exchange.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MediaReplies.h"
#include "NSFileManager.h"
#include "QuavelTest.h"

namespace {

// Runs a real HTTP server on its own thread, with one path for each way of delivering the same
// body. The tests fetch these paths with a client and compare the answer with `body`, which is
// also what the file and the memory copy were made from. SetUp() has to finish before the first
// request, as it waits until the server is running.
class MediaRepliesTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // Larger than one chunk of the reply, with bytes that tell their place.
        for (int i = 0; i < 200000; ++i) body.push_back(static_cast<char>('a' + (i * 7 + i / 26) % 26));
        path = sandboxHome() + "/clip.mp4";
        ASSERT_TRUE(NSFileManager::writeAtomically(path, body));
        // The handler for "/memory" captures this pointer by value, so the bytes live as long as
        // the handler does.
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(body.begin(), body.end());
        // serveFile() answers false when it has no file to serve and leaves the 404 to the
        // handler.
        server.Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
            if (!MediaReplies::serveFile(request, response, path, "video/mp4")) response.status = 404;
        });
        server.Get("/missing", [this](const httplib::Request& request, httplib::Response& response) {
            if (!MediaReplies::serveFile(request, response, path + ".none", "video/mp4")) response.status = 404;
        });
        // The first option makes the delivery ignore a Range header. The throttled path leaves it
        // false and sets the second option instead.
        server.Get("/whole", [this](const httplib::Request& request, httplib::Response& response) {
            MediaReplies::serveFile(request, response, path, "video/mp4", {true, 0});
        });
        server.Get("/throttled", [this](const httplib::Request& request, httplib::Response& response) {
            MediaReplies::serveFile(request, response, path, "video/mp4", {false, 20 * 1024 * 1024});
        });
        server.Get("/memory", [bytes](const httplib::Request& request, httplib::Response& response) {
            MediaReplies::serveBytes(request, response, bytes, "image/jpeg");
        });
        // The system picks a free port, so tests running side by side do not collide. Binding
        // comes before the thread starts because the client needs the number.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind() blocks until the server is stopped, hence a thread of its own.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Stopping comes first, since join() would otherwise wait for ever on a listening server.
        // The base fixture follows last, when no handler can still be reading the file.
        server.stop();
        // If SetUp() failed before the thread was started there is nothing to join, and joining
        // such a thread would throw.
        if (thread.joinable()) thread.join();
        QuavelTest::TearDown();
    }

    std::string body;
    std::string path;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST_F(MediaRepliesTest, ServesTheWholeBodyOrTheRangeAskedForAndRefusesARangeBeyondTheEnd) {
    httplib::Client client("127.0.0.1", port);
    const std::string size = std::to_string(body.size());
    struct Case {
        std::string range;
        int status;
        std::size_t first, length;
        std::string contentRange;
    };
    // The body has 200000 bytes, so its last is 199999. "bytes=-3" means the last three, from
    // 199997; an end of 300000 is cut to 199999, which leaves 5 bytes from 199995; a start of
    // 200000 is already one past the end and gives 416.
    const std::vector<Case> cases = {
        {"", 200, 0, body.size(), ""},
        {"bytes=0-9", 206, 0, 10, "bytes 0-9/" + size},
        {"bytes=70000-169999", 206, 70000, 100000, "bytes 70000-169999/" + size},
        {"bytes=199990-", 206, 199990, 10, "bytes 199990-199999/" + size},
        {"bytes=-3", 206, 199997, 3, "bytes 199997-199999/" + size},
        {"bytes=199995-300000", 206, 199995, 5, "bytes 199995-199999/" + size},
        {"bytes=200000-", 416, 0, 0, "bytes */" + size},
        {"bytes=500000-600000", 416, 0, 0, "bytes */" + size},
    };
    for (const char* target : {"/file", "/memory"}) {
        for (const auto& c : cases) {
            httplib::Headers headers;
            if (!c.range.empty()) headers.emplace("Range", c.range);
            auto response = client.Get(target, headers);
            // The result is empty if the exchange itself failed, so it has to be checked before it
            // is dereferenced.
            ASSERT_TRUE(response) << target << " " << c.range;
            EXPECT_EQ(response->status, c.status) << target << " " << c.range;
            // For the refused ranges first and length are 0, so the body is expected to be empty.
            EXPECT_EQ(response->body, body.substr(c.first, c.length)) << target << " " << c.range;
            // A missing header reads as an empty string, so the case without a range also checks
            // that no Content-Range is sent.
            EXPECT_EQ(response->get_header_value("Content-Range"), c.contentRange) << target << " " << c.range;
            EXPECT_EQ(response->get_header_value("Accept-Ranges"), "bytes") << target;
        }
    }
    auto missing = client.Get("/missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

}  // namespace

namespace {

TEST_F(MediaRepliesTest, DevelopmentDeliveriesIgnoreTheRangeOrThrottleWithoutChangingTheBytes) {
    httplib::Client client("127.0.0.1", port);
    auto whole = client.Get("/whole", {{"Range", "bytes=100-"}});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_FALSE(whole->has_header("Content-Range"));
    EXPECT_EQ(whole->body, body);

    // Throttling affects only the pace: the range still holds, and the 199900 bytes from 100 on
    // arrive in order.
    auto throttled = client.Get("/throttled", {{"Range", "bytes=100-"}});
    ASSERT_TRUE(throttled);
    EXPECT_EQ(throttled->status, 206);
    EXPECT_EQ(throttled->body, body.substr(100));
}

}  // namespace
