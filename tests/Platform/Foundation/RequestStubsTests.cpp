/*
 * Checks that stubbed replies reach callers of HTTPClient and URLSession as real ones would, with
 * delays, timeouts, broken bodies, downloads and synchronous calls. A typical test registers a
 * stub for a matcher, starts a request, and then drives delivery with runUntilIdle and advance on
 * a virtual clock. Callbacks append to local logs, which show their order as well as their number.
 * Times are checked just before and just after they fall due.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HTTPClient.h"
#include "JSONRequestBuilder.h"
#include "QuavelTest.h"
#include "RequestStubs.h"
#include "URLError.h"
#include "URLSession.h"

namespace {

const std::string kBase = "https://api.example.com/qvapi";

class RequestStubsTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        stubs = RequestStubs::shared();  // after the fixture's fresh singletons
    }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<HTTPClient> client = HTTPClient::create();

    // One entry is logged per callback, so a missing or repeated call shows up. The callbacks hold
    // a reference to this record, which must therefore outlive the request.
    struct Calls {
        std::vector<std::string> log;
        Json reply;
        std::shared_ptr<NSError> error;
    };
    void get(const std::string& path, Calls& calls) {
        client->GET(
            kBase + path, Json::object(),
            [&calls](const auto&, const Json& reply) {
                calls.log.push_back("success");
                calls.reply = reply;
            },
            [&calls](const auto&, const std::shared_ptr<NSError>& error) {
                calls.log.push_back("failure");
                calls.error = error;
            });
    }
};

TEST_F(RequestStubsTest, ACannedReplyArrivesAfterItsDelayOnTheVirtualClock) {
    // The lambda is called on the spot and passes on a finished reply, delay included.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetHomePage", "GET"), [] {
        auto reply = StubbedReply::json({{"errcode", 0}, {"data", {1, 2, 3}}});
        reply.delay = 2;
        return reply;
    }());
    Calls calls;
    get("/GetHomePage", calls);
    runUntilIdle();
    // 1.9 s falls short of the delay of two seconds and 2.1 s passes it, so the callback must run
    // in between.
    advance(1.9);
    EXPECT_TRUE(calls.log.empty());
    advance(0.2);
    EXPECT_EQ(calls.log, std::vector<std::string>{"success"});
    EXPECT_EQ(calls.reply["data"], Json({1, 2, 3}));
}

TEST_F(RequestStubsTest, TheNewestMatchingStubWinsAndEveryRequestIsRecorded) {
    stubs->stub(RequestStubs::urlStartsWith(kBase), StubbedReply::json({{"which", "any"}}));
    int64_t specific = stubs->stub(RequestStubs::pathIs("/qvapi/LikeVideo"), StubbedReply::json({{"which", "like"}}));
    // This builder turns the parameters into a JSON body, {"vid":7} for the first request, and
    // sets the Content-Type checked below.
    client->setRequestBuilder(JSONRequestBuilder::create());
    std::vector<Json> replies;
    auto keep = [&](const auto&, const Json& reply) { replies.push_back(reply["which"]); };
    client->POST(kBase + "/LikeVideo", {{"vid", 7}}, keep, nullptr);
    client->POST(kBase + "/FollowUser", {{"uid", 8}}, keep, nullptr);
    runUntilIdle();
    // Without the specific stub the general one, which matched this address all along, answers the
    // third request: the replies read like, any, any.
    stubs->remove(specific);
    client->POST(kBase + "/LikeVideo", {{"vid", 9}}, keep, nullptr);
    runUntilIdle();
    EXPECT_EQ(replies, (std::vector<Json>{"like", "any", "any"}));

    auto requests = stubs->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].httpMethod, "POST");
    EXPECT_EQ(requests[0].body.readAll(), R"({"vid":7})");
    EXPECT_EQ(requests[0].valueForHTTPHeaderField("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].url.absoluteString(), kBase + "/FollowUser");
}

TEST_F(RequestStubsTest, ErrorsAndSlowRepliesFailWithTheirKind) {
    stubs->stub(RequestStubs::pathIs("/qvapi/Offline"), StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    StubbedReply slow = StubbedReply::json({{"errcode", 0}});
    // The reply takes longer than the client's limit of 15 s set below, so the timeout comes
    // first.
    slow.delay = 20;
    stubs->stub(RequestStubs::pathIs("/qvapi/Slow"), slow);
    client->requestBuilder()->timeoutInterval = 15;

    Calls offline;
    Calls timedOut;
    get("/Offline", offline);
    get("/Slow", timedOut);
    // The failure has no delay, so it arrives without the clock being moved, while the slow
    // request stays open.
    runUntilIdle();
    EXPECT_EQ(offline.log, std::vector<std::string>{"failure"});
    EXPECT_EQ(offline.error->code(), -1009);
    EXPECT_EQ(URLError::failingURL(offline.error), kBase + "/Offline");
    advance(14.9);
    EXPECT_TRUE(timedOut.log.empty());
    advance(0.2);
    EXPECT_EQ(timedOut.log, std::vector<std::string>{"failure"});
    EXPECT_TRUE(URLError::isKind(timedOut.error, URLErrorKind::TimedOut));
    advance(10);  // the late reply is dropped
    // The clock stands at 25.1 s, past the 20 s at which the reply was due, and the log still has
    // its one entry.
    EXPECT_EQ(timedOut.log, std::vector<std::string>{"failure"});
}

TEST_F(RequestStubsTest, EachTaskTimesOutAtItsOwnDeadlineInOrderAndOnlyOnce) {
    StubbedReply slow = StubbedReply::json({{"errcode", 0}});
    // Longer than any timeout used below, so a task on this path can't be answered before its
    // deadline.
    slow.delay = 100;
    stubs->stub(RequestStubs::pathIs("/qvapi/Slow"), slow);
    stubs->stub(RequestStubs::pathIs("/qvapi/Quick"), StubbedReply::json({{"errcode", 0}}));
    auto session = URLSession::shared();
    std::vector<std::string> ends;
    auto start = [&](const std::string& name, const std::string& path, double timeout) {
        URLRequest request(*NSURL::URLWithString(kBase + path));
        request.timeoutInterval = timeout;
        // The name is captured by value, because the handler runs after `start` has returned;
        // `ends` lives as long as the test and is captured by reference.
        auto task = session->dataTaskWithRequest(request, [&ends, name](const std::string&, const auto&, const auto& error) {
            const char* end = URLError::isKind(error, URLErrorKind::TimedOut)    ? " timed out"
                              : URLError::isKind(error, URLErrorKind::Cancelled) ? " cancelled"
                                                                                 : " answered";
            ends.push_back(name + end);
        });
        task->resume();
        return task;
    };
    // Started latest-deadline first, with two sharing one deadline, and one
    // that ends at once.
    start("ten", "/Slow", 10);
    start("five", "/Slow", 5);
    start("quick", "/Quick", 3);
    start("seven", "/Slow", 7);
    advance(2);
    // Started at 2 s with a limit of 5 s, it falls due at 7 s, together with the task started at 0
    // with a limit of 7 s.
    start("also seven", "/Slow", 5);
    auto cancelled = start("cancelled", "/Slow", 6);
    // Cancelling ends the task at once. Its deadline at 8 s must not bring a second call, which
    // the count of three at 9.9 s would show.
    cancelled->cancel();
    runUntilIdle();
    EXPECT_EQ(ends, (std::vector<std::string>{"quick answered", "cancelled cancelled"}));
    ends.clear();
    // The clock now stands at 4.9 s, just short of the first deadline.
    advance(2.9);
    EXPECT_TRUE(ends.empty());
    advance(0.2);  // 5.1
    EXPECT_EQ(ends, std::vector<std::string>{"five timed out"});
    advance(2);  // 7.1
    // Deadlines decide the order, not the order of starting; tasks that share one end in the order
    // they were started.
    EXPECT_EQ(ends, (std::vector<std::string>{"five timed out", "seven timed out", "also seven timed out"}));
    advance(2.8);  // 9.9
    EXPECT_EQ(ends.size(), 3u);
    advance(0.2);  // 10.1
    EXPECT_EQ(ends.back(), "ten timed out");
    advance(200);  // the late replies are dropped
    // Replies due at 100 s and 102 s are long past at 210.1 s, and no handler has run a second
    // time.
    EXPECT_EQ(ends.size(), 4u);
}

TEST_F(RequestStubsTest, ACutReplyDeliversItsBodyThenTheError) {
    StubbedReply cut = StubbedReply::bytes("first half", "video/mp4");
    // The header promises 20 bytes while the body has 10, so the reply breaks off halfway.
    cut.headers.set("Content-Length", "20");
    cut.error = URLErrorKind::NetworkConnectionLost;
    stubs->stub(RequestStubs::anyRequest(), cut);
    std::vector<std::string> events;
    URLStreamingHandlers handlers;
    handlers.response = [&](const URLResponse& response) {
        events.push_back("response " + std::to_string(response.expectedContentLength));
    };
    handlers.data = [&](const std::string& chunk) { events.push_back("data " + chunk); };
    handlers.finish = [&] { events.push_back("finish"); };
    handlers.failure = [&](const std::shared_ptr<NSError>& error) {
        events.push_back("failure " + std::to_string(error->code()));
    };
    URLSession::shared()->startStreamingRequest(URLRequest(*NSURL::URLWithString("https://cdn.example.com/v.mp4")),
                                                handlers);
    runUntilIdle();
    // The response keeps the promised length and the bytes received are handed over before the
    // error. Failure takes the place of finish; the two don't both arrive.
    EXPECT_EQ(events, (std::vector<std::string>{"response 20", "data first half", "failure -1005"}));
}

TEST_F(RequestStubsTest, SynchronousRequestsAreAnsweredOnTheCallersThread) {
    std::thread::id answeredOn;
    // A responder works out its reply from the request; this one also notes the thread it runs on,
    // to be compared with the caller's.
    stubs->stubWithResponder(RequestStubs::pathIs("/qvapi/ReportCrashLog", "POST"), [&](const URLRequest& request) {
        answeredOn = std::this_thread::get_id();
        // A body that can't be read becomes JSON null, which parses, whereas an empty text would
        // make the parser throw.
        return StubbedReply::json({{"echo", Json::parse(request.body.readAll().value_or("null"))}});
    });
    URLRequest request(*NSURL::URLWithString(kBase + "/ReportCrashLog"));
    request.httpMethod = "POST";
    request.timeoutInterval = 2;
    request.body = HTTPBody(R"({"crash":1})");
    SynchronousReply reply;
    std::thread::id caller;
    std::thread crashing([&] {
        caller = std::this_thread::get_id();
        reply = URLSession::shared()->sendSynchronousRequest(request);
    });
    // The join comes before the checks because the other thread writes `caller`, `answeredOn` and
    // `reply`.
    crashing.join();
    EXPECT_EQ(answeredOn, caller);
    EXPECT_FALSE(reply.error);
    EXPECT_EQ(Json::parse(reply.data), Json::parse(R"({"echo":{"crash":1}})"));

    StubbedReply late = StubbedReply::json({});
    late.delay = 5;  // beyond the 2 s limit
    // This newer stub matches the same request and so takes precedence over the responder above.
    stubs->stub(RequestStubs::anyRequest(), late);
    EXPECT_TRUE(URLError::isKind(URLSession::shared()->sendSynchronousRequest(request).error, URLErrorKind::TimedOut));
}

TEST_F(RequestStubsTest, AnUnmatchedRequestFailsLoudly) {
    std::vector<std::string> reports;
    // The test's own reporter collects the messages, so that their number and wording can be
    // checked.
    RequestStubs::setUnmatchedReporter([&](const std::string& message) { reports.push_back(message); });
    stubs->stub(RequestStubs::pathIs("/qvapi/Known"), StubbedReply::json({}));
    Calls calls;
    get("/Unknown?x=1", calls);
    runUntilIdle();
    EXPECT_EQ(calls.log, std::vector<std::string>{"failure"});
    // The caller gets an ordinary connection error as well as the report, so its failure callback
    // still runs.
    EXPECT_TRUE(URLError::isKind(calls.error, URLErrorKind::CannotConnectToHost));
    ASSERT_EQ(reports.size(), 1u);
    // The report names the method and the full address, query included, which tells the reader
    // what stub to add.
    EXPECT_NE(reports[0].find("GET " + kBase + "/Unknown?x=1"), std::string::npos) << reports[0];
}

TEST_F(RequestStubsTest, StubsAnswerDownloadsIntoTheirDestination) {
    stubs->stub(RequestStubs::anyRequest(), StubbedReply::bytes("song bytes", "audio/mpeg"));
    std::string saved;
    // The first callback is given the response and returns the path to save under. The suggested
    // name is the last part of the address with its escapes decoded: %E6%AD%8C is 歌 in UTF-8.
    auto task = URLSession::shared()->downloadTaskWithRequest(
        URLRequest(*NSURL::URLWithString("https://cdn.example.com/music/%E6%AD%8C.mp3")),
        [&](const URLResponse& response) { return sandboxHome() + "/Documents/" + response.suggestedFilename(); },
        [&](const auto&, const std::string& path, const auto&) { saved = path; });
    task->resume();
    runUntilIdle();
    EXPECT_EQ(saved, sandboxHome() + "/Documents/歌.mp3");
    // Reading the file back shows that the body reached the disk, beyond the path being reported.
    std::ifstream file(saved);
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "song bytes");
}

}  // namespace
