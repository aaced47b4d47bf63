/*
 * Drives HTTPClient against servers on this machine, from building a request to the call of its
 * success or failure block. A request passes through the request builder and over a real
 * connection, and its reply through the reply reader to one of the two blocks, which Outcome
 * records. runUntilIdle() lets requests run to their end, while advance() moves the virtual clock
 * that time-outs follow. Some tests use the builders and readers alone, without a server. The rule
 * behind many of them is that a request ends exactly once, however it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HTTPClient.h"
#include "HTTPRequestBuilder.h"
#include "JSONReplyReader.h"
#include "JSONRequestBuilder.h"
#include "JsonBytes.h"
#include "LoopbackServer.h"
#include "MultipartFormData.h"
#include "NSRunLoop.h"
#include "PercentEscaping.h"
#include "QuavelTest.h"
#include "ReplyLosingServer.h"
#include "Sandbox.h"
#include "URLError.h"

namespace {

std::string randomBytes(std::size_t count, unsigned seed) {
    // The same seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// What one request reported, and on which thread.
struct Outcome {
    // Counted rather than flagged, so that a second call for the same request shows.
    int successes = 0;
    int failures = 0;
    // One call off the main thread turns this false for good. It also stays true when nothing was
    // called, so it means something only together with the counts.
    bool onMainThread = true;
    Json reply;
    std::shared_ptr<NSError> error;

    // The block keeps a pointer to this Outcome, which must therefore stay in place and outlive
    // its request.
    HTTPClient::Success success() {
        return [this](const auto&, const Json& json) {
            ++successes;
            onMainThread = onMainThread && isMainThread();
            reply = json;
        };
    }
    HTTPClient::Failure failure() {
        return [this](const auto&, const std::shared_ptr<NSError>& failed) {
            ++failures;
            onMainThread = onMainThread && isMainThread();
            error = failed;
        };
    }
};

class HTTPClientTest : public QuavelTest {
protected:
    // Declared before the client, so the fixture lets go of the client first, while the server is
    // still there.
    LoopbackServer server;
    std::shared_ptr<HTTPClient> client = HTTPClient::create();
};

TEST_F(HTTPClientTest, GETSendsParametersAsAStableEscapedQuery) {
    server.replyJson("GET", "/qvapi/GetHomePage", R"({"errcode":0,"data":{"list":[1,2]}})");
    Json parameters = {{"from", 0}, {"cnt", 20}, {"name", "精选 a&b"}, {"flag", true},
                       {"ids", {3, 1}},  {"ratio", 0.5}, {"empty", nullptr}};
    Outcome outcome;
    client->GET(server.url("/qvapi/GetHomePage"), parameters, outcome.success(), outcome.failure());
    runUntilIdle();

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.reply, Json::parse(R"({"errcode":0,"data":{"list":[1,2]}})"));
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    // The pairs are ordered by key and not as they were given. An array repeats its key with
    // escaped brackets and keeps its own order, 3 before 1; true becomes 1, and null leaves the
    // key without an equals sign.
    EXPECT_EQ(request.query, "cnt=20&empty&flag=1&from=0&ids%5B%5D=3&ids%5B%5D=1&name=%E7%B2%BE%E9%80%89%20a%26b&ratio=0.5");
    EXPECT_EQ(request.body, "");
}

TEST_F(HTTPClientTest, QueryEncodingIsDocumentedAndDeterministic) {
    struct Case {
        Json parameters;
        std::string query;
    };
    // Objects nest as outer[inner] and arrays as name[], with the brackets escaped as %5B and %5D.
    // Whole numbers keep all their digits, up to 18446744073709551615, and 2.0 is written as 2.
    const std::vector<Case> cases = {
        {Json::object(), ""},
        {nullptr, ""},
        {Json::array({1, 2}), ""},  // only an object has named parameters
        {{{"b", 1}, {"a", 2}, {"B", 3}}, "B=3&a=2&b=1"},  // byte order of the keys
        {{{"user", {{"name", "x"}, {"age", 7}}}}, "user%5Bage%5D=7&user%5Bname%5D=x"},
        {{{"v", -12}, {"w", 1e20}, {"x", 18446744073709551615ull}, {"y", 2.0}},
         "v=-12&w=1e%2B20&x=18446744073709551615&y=2"},
        {{{"min", std::numeric_limits<int64_t>::min()}, {"u", 7u}}, "min=-9223372036854775808&u=7"},
        {{{"t", "a=b/c?d~e_f.g-h"}}, "t=a%3Db%2Fc%3Fd~e_f.g-h"},
        {{{"no", false}, {"yes", true}}, "no=0&yes=1"},
        {{{"k", nullptr}, {"l", 1}}, "k&l=1"},  // a null value writes the key alone
        {{{"tags", {1, "a b"}}}, "tags%5B%5D=1&tags%5B%5D=a%20b"},
        {{{"list", {{{"id", 1}}, {{"id", 2}}}}}, "list%5B%5D%5Bid%5D=1&list%5B%5D%5Bid%5D=2"},
        {{{"m", {{"n", {{"o", {nullptr, "p"}}}}}}}, "m%5Bn%5D%5Bo%5D%5B%5D&m%5Bn%5D%5Bo%5D%5B%5D=p"},
        {{{"", {{"x", 1}}}}, "x=1"},  // an empty key adds no brackets around its children
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HTTPRequestBuilder::queryString(c.parameters), c.query) << c.parameters.dump();
        // The unescaped pairs (multipart fields) are the same pairs, in the same order.
        std::string joined;
        for (const auto& [name, value] : HTTPRequestBuilder::queryPairs(c.parameters)) {
            if (!joined.empty()) joined += '&';
            joined += PercentEscaping::escapeQueryComponent(name);
            // A pair without a value came from a null and gets no equals sign; an empty text would
            // still get one.
            if (value) joined += "=" + PercentEscaping::escapeQueryComponent(*value);
        }
        EXPECT_EQ(joined, c.query) << c.parameters.dump();
    }

    auto builder = HTTPRequestBuilder::create();
    auto request = builder->requestWithMethod("GET", "https://h/p?x=1#frag", {{"a", 1}}, nullptr);
    ASSERT_TRUE(request);
    // The parameters go behind a query that is already there and in front of the fragment.
    EXPECT_EQ(request->url.absoluteString(), "https://h/p?x=1&a=1#frag");
    // What joins the two depends on how the address ends: a bare ? or a trailing & needs nothing
    // more, an address without a query gets a ?, and a fragment stays last.
    for (const auto& [url, withQuery] : std::vector<std::pair<std::string, std::string>>{
             {"https://h/p", "https://h/p?a=1"},
             {"https://h/p?", "https://h/p?a=1"},
             {"https://h/p?x=1&", "https://h/p?x=1&a=1"},
             {"https://h/p#f", "https://h/p?a=1#f"},
         }) {
        auto built = builder->requestWithMethod("GET", url, {{"a", 1}}, nullptr);
        ASSERT_TRUE(built) << url;
        EXPECT_EQ(built->url.absoluteString(), withQuery);
    }
    std::shared_ptr<NSError> error;
    // An address with a space is refused rather than escaped, and the error keeps it as it was
    // given. The calls above pass nullptr, so a caller need not ask for the error.
    EXPECT_FALSE(builder->requestWithMethod("GET", "https://h/a b", {}, &error));
    EXPECT_TRUE(URLError::isKind(error, URLErrorKind::BadURL));
    EXPECT_EQ(URLError::failingURL(error), "https://h/a b");
}

TEST_F(HTTPClientTest, JSONPostBodyIsExactlyTheSerialisedText) {
    server.replyJson("POST", "/qvapi/PublishComment", R"({"errcode":0})");
    client->setRequestBuilder(JSONRequestBuilder::create());
    Json parameters = {{"b", "x/y"}, {"a", {1, {{"k", nullptr}}}}, {"c", "中"}, {"bad", std::string("\xFF")}};
    std::string text = JSONRequestBuilder::serialise(parameters);
    // Keys are sorted and no spaces are added; the slash and the Chinese character stay as they
    // are. The lone byte FF is not UTF-8 and becomes U+FFFD, the bytes EF BF BD, instead of making
    // the whole body fail.
    EXPECT_EQ(text, "{\"a\":[1,{\"k\":null}],\"b\":\"x/y\",\"bad\":\"\xEF\xBF\xBD\",\"c\":\"中\"}");

    auto built = client->requestBuilder()->requestWithMethod("POST", server.url("/qvapi/PublishComment"), parameters, nullptr);
    ASSERT_TRUE(built);
    // The same text is compared in the built request and, further down, in what the server
    // received, so nothing on the way may rewrite it.
    EXPECT_EQ(built->body.readAll(), text);

    Outcome outcome;
    client->POST(server.url("/qvapi/PublishComment"), parameters, outcome.success(), outcome.failure());
    runUntilIdle();
    EXPECT_EQ(outcome.successes, 1);
    auto request = server.lastRequest();
    EXPECT_EQ(request.body, text);
    EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
    EXPECT_EQ(request.query, "");
}

// A builder that signs every request, as the data centre's cookie builders do.
class SigningBuilder : public JSONRequestBuilder {
public:
    static std::shared_ptr<SigningBuilder> create() { return createObject<SigningBuilder>(); }
    std::optional<URLRequest> requestWithMethod(const std::string& method, const std::string& url, const Json& parameters,
                                                std::shared_ptr<NSError>* error) override {
        // The base class builds the request first, because the cookie depends on the length of the
        // finished body. An empty result is handed on as it is.
        auto request = JSONRequestBuilder::requestWithMethod(method, url, parameters, error);
        if (request)
            request->setValueForHTTPHeaderField("reqkey=" + std::to_string(request->body.length()), "Cookie");
        return request;
    }
};

TEST_F(HTTPClientTest, ACookieSetOnTheRequestReplacesTheDefaultOne) {
    server.replyJson("POST", "/qvapi/LikeVideo", "{}");
    auto builder = SigningBuilder::create();
    // A default header of the builder. Header names ignore case, so the Cookie set on the request
    // replaces this one instead of being sent beside it.
    builder->setValueForHTTPHeaderField("stale=1", "cookie");
    client->setRequestBuilder(builder);
    Outcome outcome;
    client->POST(server.url("/qvapi/LikeVideo"), {{"vid", 9}}, outcome.success(), outcome.failure());
    runUntilIdle();
    auto request = server.lastRequest();
    // The 9 is the length of the body in bytes, and not the vid, which has the same value here.
    EXPECT_EQ(request.headers.value("Cookie"), "reqkey=9");  // {"vid":9}
    EXPECT_EQ(outcome.successes, 1);
}

TEST_F(HTTPClientTest, MultipartBodyParsesBackIntoFieldsAndFiles) {
    server.replyJson("POST", "/qvapi/UserChangeImg", R"({"errcode":0})");
    std::string picture = randomBytes(200'000, 1);
    // The appended 15 bytes look much like a boundary line, and the part must still come back
    // whole.
    std::string thumbnail = randomBytes(3'000, 2) + std::string("\r\n--Boundary+\r\n", 15);
    std::string path = Sandbox::temporaryDirectory() + "avatar.jpg";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the form reads it.
    std::ofstream(path, std::ios::binary) << picture;

    std::vector<TransferProgress> progress;
    Outcome outcome;
    auto task = client->POSTMultipart(
        server.url("/qvapi/UserChangeImg"), {{"myuid", 42}, {"nick", "小明 \"x\""}},
        [&](MultipartFormData& form) {
            EXPECT_TRUE(form.appendFile(path, "img", "avatar.jpg", "image/jpeg"));
            form.appendData(thumbnail, "thumb", "t.png", "image/png");
        },
        [&](const TransferProgress& p) { progress.push_back(p); }, outcome.success(), outcome.failure());
    // The task is empty when the form could not be built, as the next test shows; it is
    // dereferenced below.
    ASSERT_TRUE(task);
    runUntilIdle();

    EXPECT_EQ(outcome.successes, 1);
    auto request = server.lastRequest();
    // Two fields from the parameters and two files. ASSERT, because the parts are dereferenced
    // below.
    ASSERT_EQ(request.parts.size(), 4u);
    // A number is sent as its text, since a form field has no types.
    EXPECT_EQ(request.part("myuid")->content, "42");
    EXPECT_EQ(request.part("nick")->content, "小明 \"x\"");
    EXPECT_EQ(request.part("nick")->fileName, "");
    const auto* image = request.part("img");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->fileName, "avatar.jpg");
    EXPECT_EQ(image->contentType, "image/jpeg");
    EXPECT_TRUE(image->content == picture) << "the file part differs from the file";
    EXPECT_TRUE(request.part("thumb")->content == thumbnail) << "the data part differs";
    EXPECT_EQ(request.part("thumb")->contentType, "image/png");

    ASSERT_FALSE(progress.empty());
    // The length of the whole body, which includes the boundaries and the headers of the parts
    // besides the files.
    int64_t total = int64_t(task->originalRequest().body.length());
    EXPECT_EQ(progress.back().completedUnitCount, total);
    EXPECT_EQ(progress.back().totalUnitCount, total);
    // Each report has to be beyond the one before, so a repeated last report would fail as well.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].completedUnitCount, progress[i - 1].completedUnitCount);
}

TEST_F(HTTPClientTest, MultipartWithAnUnreadableFileFailsWithoutSending) {
    Outcome outcome;
    // The form block runs during this call, so the missing file is known before there is anything
    // to send.
    auto task = client->POSTMultipart(
        server.url("/qvapi/UserChangeImg"), Json::object(),
        [&](MultipartFormData& form) { EXPECT_FALSE(form.appendFile("/no/such/file.jpg", "img", "a.jpg", "image/jpeg")); },
        nullptr, outcome.success(), outcome.failure());
    // The caller gets no task but still hears of the failure, and not before this call has
    // returned.
    EXPECT_FALSE(task);
    EXPECT_EQ(outcome.failures, 0);  // later, on the main queue
    runUntilIdle();
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::CannotReadFile));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HTTPClientTest, APostWhoseReplyIsLostArrivesOnceAndFails) {
    // A proxy lets each POST through on the kept connection, then drops the
    // connection without a reply: the tip is booked, and must not be twice.
    ReplyLosingServer losing;
    client->setRequestBuilder(JSONRequestBuilder::create());
    const std::string path = Sandbox::temporaryDirectory() + "cover.jpg";
    std::ofstream(path, std::ios::binary) << randomBytes(50'000, 4);
    // Tried with a plain JSON body and with a form that contains a file, since the two are built
    // in different ways.
    const std::vector<std::pair<std::string, std::function<void(Outcome&)>>> posts = {
        {"/qvapi/RewardUser",
         [&](Outcome& outcome) {
             client->POST(losing.url("/qvapi/RewardUser"), {{"touid", 20001}, {"giftid", 1}}, outcome.success(),
                          outcome.failure());
         }},
        {"/qvapi/UploadVideo",
         [&](Outcome& outcome) {
             client->POSTMultipart(
                 losing.url("/qvapi/UploadVideo"), {{"title", "t"}},
                 [&](MultipartFormData& form) { EXPECT_TRUE(form.appendFile(path, "img", "cover.jpg", "image/jpeg")); },
                 nullptr,
                 outcome.success(), outcome.failure());
         }},
    };
    for (const auto& [target, send] : posts) {
        Outcome warm;  // opens the connection the POST then reuses
        client->GET(losing.url("/qvapi/GetVideoRewards"), Json::object(), warm.success(), warm.failure());
        runUntilIdle();
        // If the first request failed there would be no kept connection, and the POST below would
        // prove nothing.
        ASSERT_EQ(warm.successes, 1) << target;

        Outcome outcome;
        send(outcome);
        runUntilIdle();
        // HTTP libraries may repeat a request by themselves when a reused connection drops; such a
        // repeat would make this 2.
        EXPECT_EQ(losing.arrivalsAt(target), 1u) << target;
        EXPECT_EQ(outcome.successes, 0) << target;
        EXPECT_EQ(outcome.failures, 1) << target;
        // The caller is told that the connection was lost, which leaves open whether the server
        // acted on the request.
        EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::NetworkConnectionLost)) << target;
    }
}

TEST_F(HTTPClientTest, ATimeOutRunsOnTheVirtualClockAndReachesTheCallerOnce) {
    LoopbackServer::Reply hang;
    hang.neverAnswer = true;
    server.reply("GET", "/hang", hang);
    // Set on the builder, so it goes into the requests built from here on.
    client->requestBuilder()->timeoutInterval = 15;
    Outcome outcome;
    client->GET(server.url("/hang"), {{"a", 1}}, outcome.success(), outcome.failure());
    // 14.5 seconds are just short of the 15 allowed, so nothing has ended yet; the second added
    // below makes 15.5.
    advance(14.5);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(server.requestCount(), 1u);  // it did reach the server
    advance(1);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::TimedOut));
    EXPECT_EQ(outcome.error->code(), -1001);
    // The error names the address as it was sent, with the parameters in its query.
    EXPECT_EQ(URLError::failingURL(outcome.error), server.url("/hang?a=1"));
    server.stop();  // the server answers now; nothing more may reach the caller
    advance(60);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
}

TEST_F(HTTPClientTest, EveryRequestEndsExactlyOnceWhateverCancelsAndTimeOutsItMeets) {
    server.replyJson("GET", "/fast", R"({"errcode":0})");
    LoopbackServer::Reply hang;
    hang.neverAnswer = true;
    server.reply("GET", "/hang", hang);
    client->requestBuilder()->timeoutInterval = 5;
    enum Fate { Succeeded, Cancelled, TimedOut };
    struct Request {
        Outcome outcome;
        std::shared_ptr<URLSessionDataTask> task;
        // The end this request has to have, settled when it is started and compared once all of
        // them are over.
        Fate fate;
    };
    // Each Request has its own allocation, because the blocks point into its Outcome and a growing
    // vector would move the elements.
    std::vector<std::unique_ptr<Request>> requests;
    auto start = [&](const char* path, Fate fate) {
        auto& request = *requests.emplace_back(std::make_unique<Request>());
        request.fate = fate;
        // requests already holds the new entry, so n counts from 1 and gives each request a
        // different address.
        request.task = client->GET(server.url(path), {{"n", requests.size()}}, request.outcome.success(),
                                   request.outcome.failure());
        return request.task;
    };
    auto& loop = NSRunLoop::mainRunLoop();

    // Answered, then cancelled: the cancel comes too late to matter.
    std::vector<std::shared_ptr<URLSessionDataTask>> answered;
    for (int i = 0; i < 8; ++i) answered.push_back(start("/fast", Succeeded));
    runUntilIdle();
    // The success has been reported by now, so a cancel must not add a failure to it.
    for (auto& task : answered) task->cancel();
    // Cancelled before anything came back.
    for (int i = 0; i < 8; ++i) start("/fast", Cancelled)->cancel();
    runUntilIdle();
    // Cancelled while the reply waits on the main queue: the network thread
    // has ended the transfers, the main queue has not yet run their ends.
    std::vector<std::shared_ptr<URLSessionDataTask>> waiting;
    for (int i = 0; i < 8; ++i) waiting.push_back(start("/fast", Cancelled));
    // The deadline uses the real clock, because the network thread does not follow the virtual
    // one; it keeps a stuck transfer from hanging the test. The main loop is left alone meanwhile:
    // running it would deliver the replies, and the cancels below would come too late.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (loop.activityCount() > 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    // The replies are in, but their ends have not run, so the cancel still decides how these
    // requests end.
    for (auto& task : waiting) task->cancel();
    // The server holds these (fewer than its workers, so none waits for one).
    std::vector<std::shared_ptr<URLSessionDataTask>> held;
    for (int i = 0; i < 3; ++i) held.push_back(start("/hang", Cancelled));
    for (int i = 0; i < 3; ++i) start("/hang", TimedOut);
    runUntilIdle();
    // Cancelled before the clock moves, so the time-out that follows must not end these a second
    // time.
    for (auto& task : held) task->cancel();
    advance(6);  // past the time-out
    server.stop();  // the held requests are answered now
    // Gives late replies and leftover timers the chance to call a block again before the counts
    // are read.
    advance(60);

    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& request = *requests[i];
        SCOPED_TRACE(testing::Message() << "request " << i);
        // 0 would be a request whose caller was forgotten, 2 one that ended twice.
        EXPECT_EQ(request.outcome.successes + request.outcome.failures, 1);
        EXPECT_TRUE(request.outcome.onMainThread);
        switch (request.fate) {
        case Succeeded:
            EXPECT_EQ(request.outcome.successes, 1);
            break;
        case Cancelled:
            EXPECT_TRUE(URLError::isKind(request.outcome.error, URLErrorKind::Cancelled));
            break;
        case TimedOut:
            EXPECT_TRUE(URLError::isKind(request.outcome.error, URLErrorKind::TimedOut));
            break;
        }
    }
}

TEST_F(HTTPClientTest, ARefusedConnectionReachesTheCallerOnceOnTheMainQueue) {
    int closedPort;
    {
        // Takes a free port and gives it up at the end of the block, which leaves an address where
        // nobody is listening.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    Outcome outcome;
    std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/qvapi/GetHomePage";
    client->GET(url, Json::object(), outcome.success(), outcome.failure());
    runUntilIdle();
    advance(120);  // no time-out follows the failure
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::CannotConnectToHost));
    EXPECT_EQ(URLError::failingURL(outcome.error), url);
}

TEST_F(HTTPClientTest, PlainHTTPGoesOnlyToThisDevice) {
    Outcome outcome;
    client->GET("http://example.com/qvapi/GetHomePage", Json::object(), outcome.success(), outcome.failure());
    runUntilIdle();
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::InsecureConnection));

    Outcome unsupported;
    // A scheme other than http and https fails even when the address is this device.
    client->GET("ftp://127.0.0.1/file", Json::object(), unsupported.success(), unsupported.failure());
    runUntilIdle();
    EXPECT_TRUE(URLError::isKind(unsupported.error, URLErrorKind::UnsupportedURL));
}

TEST_F(HTTPClientTest, HTTPSRefusesACertificateNoAuthorityVouchesFor) {
    LoopbackServer impostor(LoopbackServer::Options{.selfSignedTLS = true});
    impostor.replyJson("GET", "/qvapi/GetHomePage", "{}");
    Outcome outcome;
    std::string url = impostor.url("/qvapi/GetHomePage");
    // Makes sure that the server does speak https, as the request would otherwise say nothing
    // about certificates. rfind() from position 0 can match only at the very start.
    ASSERT_EQ(url.rfind("https://", 0), 0u);
    client->GET(url, Json::object(), outcome.success(), outcome.failure());
    runUntilIdle();
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_TRUE(URLError::isKind(outcome.error, URLErrorKind::ServerCertificateUntrusted))
        << outcome.error->localizedDescription();
    // The connection is given up during the handshake, so the server never gets to see the
    // request.
    EXPECT_EQ(impostor.requestCount(), 0u);
}

TEST_F(HTTPClientTest, UnacceptableStatusesAndUnreadableRepliesFail) {
    // The body is readable JSON here, so the status alone makes the request fail.
    server.replyJson("GET", "/server-error", R"({"errcode":-1})", 500);
    server.replyJson("GET", "/broken", R"({"errcode":0,)");
    struct Case {
        std::string path;
        URLErrorKind kind;
        int64_t status;
    };
    // No reply was set for /missing, which the server answers with 404.
    const Case cases[] = {{"/missing", URLErrorKind::HTTPStatus, 404},
                          {"/server-error", URLErrorKind::HTTPStatus, 500},
                          {"/broken", URLErrorKind::CannotParseResponse, 0}};
    for (const auto& c : cases) {
        Outcome outcome;
        client->GET(server.url(c.path), Json::object(), outcome.success(), outcome.failure());
        runUntilIdle();
        EXPECT_EQ(outcome.failures, 1) << c.path;
        EXPECT_TRUE(URLError::isKind(outcome.error, c.kind)) << c.path;
        EXPECT_EQ(URLError::failingURL(outcome.error), server.url(c.path));
        // 0 marks the case where the error is about the body and no status is looked up.
        if (c.status) {
            EXPECT_EQ(outcome.error->userInfo().at(URLErrorStatusCodeKey).json(), c.status);
        }
    }
}

TEST_F(HTTPClientTest, TheJSONReaderIsLenientAndTheRawReaderKeepsBytes) {
    // A response made by hand, so that the readers can be tried without a server.
    URLResponse ok;
    ok.url = *NSURL::URLWithString("https://h/x");
    ok.statusCode = 200;
    auto reader = JSONReplyReader::create();
    struct Case {
        std::string body;
        Json reply;
    };
    // An empty body or one of white space reads as null without an error. A byte-order mark in
    // front is skipped, a bare value is accepted as a whole reply, and of a repeated key the last
    // one counts.
    const std::vector<Case> readable = {
        {"", nullptr}, {" \r\n\t", nullptr}, {"\xEF\xBB\xBF{\"a\":1}", {{"a", 1}}},
        {"\"text\"", "text"}, {"[1,2]", {1, 2}}, {"12.5", 12.5}, {"{\"a\":1,\"a\":2}", {{"a", 2}}},
    };
    for (const auto& c : readable) {
        std::shared_ptr<NSError> error;
        EXPECT_EQ(reader->readReply(ok, c.body, &error), c.reply) << c.body;
        EXPECT_FALSE(error) << c.body;
    }
    // Refused are text that breaks off, HTML, a byte that is not UTF-8, nan, and two values in a
    // row.
    for (const char* unreadable : {"{", "<html>", "{\"a\":\xFF}", "nan", "1 2"}) {
        std::shared_ptr<NSError> error;
        // Null alone does not tell a failure, because an empty body gives null too; the error
        // makes the difference.
        EXPECT_TRUE(reader->readReply(ok, unreadable, &error).is_null());
        EXPECT_TRUE(URLError::isKind(error, URLErrorKind::CannotParseResponse)) << unreadable;
    }

    // The length is given because the first byte is a NUL, where a plain C string would end.
    std::string bytes("\x00\x01{not json", 11);
    std::shared_ptr<NSError> error;
    Json raw = HTTPReplyReader::create()->readReply(ok, bytes, &error);
    EXPECT_FALSE(error);
    // Kept as a binary value, since a JSON text would have to be UTF-8.
    EXPECT_TRUE(raw.is_binary());
    EXPECT_EQ(JsonBytes::toBytes(raw), bytes);
}

TEST_F(HTTPClientTest, TheRawReaderTakesAnyBodyOverTheWire) {
    LoopbackServer::Reply pixel;
    pixel.headers.set("Content-Type", "image/gif");
    // Twelve bytes with NULs among them and an FF at the end, so the JSON reader could not take
    // them; again the length has to be given.
    pixel.body = std::string("GIF89a\x01\x00\x01\x00\x00\xFF", 12);
    server.reply("GET", "/track", pixel);
    // Replaces the client's reader, which otherwise parses replies as JSON.
    client->setReplyReader(HTTPReplyReader::create());
    Outcome outcome;
    client->GET(server.url("/track"), nullptr, outcome.success(), outcome.failure());
    runUntilIdle();
    EXPECT_EQ(outcome.successes, 1);
    // Compared as raw bytes, so a body cut at the first NUL would fail.
    EXPECT_TRUE(JsonBytes::toBytes(outcome.reply) == pixel.body);
}

}  // namespace
