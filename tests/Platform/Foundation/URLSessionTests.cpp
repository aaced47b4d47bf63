#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "NetworkThread.h"
#include "QuavelTest.h"
#include "RequestStubs.h"
#include "Sandbox.h"
#include "URLError.h"
#include "URLSession.h"

namespace {

namespace fs = std::filesystem;

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string fileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

URLRequest requestFor(const std::string& url) {
    return URLRequest(*NSURL::URLWithString(url));
}

class URLSessionTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        session = URLSession::shared();  // after the fixture's fresh singletons
    }

    LoopbackServer server;
    std::shared_ptr<URLSession> session;
};

// What a downloader does with a streaming request: append every piece to
// its file, and resume a partial file with a byte range.
struct Downloader {
    explicit Downloader(std::string file) : path(std::move(file)) {}
    std::string path;
    std::vector<URLResponse> responses;
    std::vector<std::string> events;
    std::shared_ptr<NSError> error;

    std::shared_ptr<URLSessionStreamingTask> start(URLSession& session, const std::string& url) {
        URLRequest request = requestFor(url);
        std::error_code missing;
        auto size = fs::file_size(path, missing);
        if (!missing) request.setValueForHTTPHeaderField("bytes=" + std::to_string(size) + "-", "Range");
        URLStreamingHandlers handlers;
        handlers.response = [this](const URLResponse& response) {
            responses.push_back(response);
            events.push_back("response");
        };
        handlers.data = [this](const std::string& chunk) {
            std::ofstream(path, std::ios::binary | std::ios::app) << chunk;
            if (events.back() != "data") events.push_back("data");
        };
        handlers.finish = [this] { events.push_back("finish"); };
        handlers.failure = [this](const std::shared_ptr<NSError>& failed) {
            error = failed;
            events.push_back("failure");
        };
        return session.startStreamingRequest(request, handlers);
    }
};

TEST_F(URLSessionTest, AStreamingDownloadCutHalfWayIsResumedWithARange) {
    const std::string video = randomBytes(96 * 1024, 7);
    LoopbackServer::Reply cut;
    cut.headers.set("Content-Type", "video/mp4");
    cut.body = video;
    cut.cutAfter = 40 * 1024;
    server.reply("GET", "/v/42.mp4", cut);

    Downloader downloader(Sandbox::documentsPath() + "/42.mp4");
    downloader.start(*session, server.url("/v/42.mp4"));
    runUntilIdle();
    EXPECT_EQ(downloader.events, (std::vector<std::string>{"response", "data", "failure"}));
    ASSERT_EQ(downloader.responses.size(), 1u);
    EXPECT_EQ(downloader.responses[0].statusCode, 200);
    EXPECT_EQ(downloader.responses[0].expectedContentLength, int64_t(video.size()));
    EXPECT_TRUE(URLError::isKind(downloader.error, URLErrorKind::NetworkConnectionLost));
    EXPECT_EQ(fs::file_size(downloader.path), 40u * 1024);
    EXPECT_FALSE(server.lastRequest().headers.contains("Range"));

    cut.cutAfter.reset();
    server.reply("GET", "/v/42.mp4", cut);
    downloader.events.clear();
    downloader.start(*session, server.url("/v/42.mp4"));
    runUntilIdle();
    EXPECT_EQ(downloader.events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(server.lastRequest().headers.value("Range"), "bytes=40960-");
    ASSERT_EQ(downloader.responses.size(), 2u);
    EXPECT_EQ(downloader.responses[1].statusCode, 206);
    EXPECT_EQ(downloader.responses[1].expectedContentLength, int64_t(video.size() - 40 * 1024));
    EXPECT_EQ(downloader.responses[1].headers.value("Content-Range"), "bytes 40960-98303/98304");
    EXPECT_TRUE(fileContents(downloader.path) == video) << "the resumed file differs from the video";
}

TEST_F(URLSessionTest, ADownloadGoesWhereTheDestinationSaysWithTheSuggestedName) {
    const std::string archive = randomBytes(5000, 3);
    LoopbackServer::Reply skin;
    skin.headers.set("Content-Type", "application/zip");
    skin.headers.set("Content-Disposition", "attachment; filename=\"../../blue.zip\"");
    skin.body = archive;
    server.reply("GET", "/static/skin/blue", skin);
    std::string existing = Sandbox::cachesPath() + "/blue.zip";
    std::ofstream(existing) << "an older download";

    std::string suggested;
    std::string saved;
    std::shared_ptr<NSError> error = URLError::make(URLErrorKind::Unknown, "");
    int completions = 0;
    std::vector<TransferProgress> progress;
    URLRequest request = requestFor(server.url("/static/skin/blue"));
    request.cachePolicy = URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutInterval = 10;
    auto task = session->downloadTaskWithRequest(
        request,
        [&](const URLResponse& response) {
            suggested = response.suggestedFilename();
            return Sandbox::cachesPath() + "/" + suggested;
        },
        [&](const std::optional<URLResponse>& response, const std::string& path, const std::shared_ptr<NSError>& failed) {
            ++completions;
            EXPECT_TRUE(response && response->statusCode == 200);
            saved = path;
            error = failed;
        });
    task->setDownloadProgressHandler([&](const TransferProgress& p) { progress.push_back(p); });
    EXPECT_EQ(task->state(), URLSessionTaskState::Suspended);
    task->resume();
    runUntilIdle();

    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(error);
    EXPECT_EQ(suggested, "blue.zip");  // folders in the suggested name are cut off
    EXPECT_EQ(saved, existing);
    EXPECT_TRUE(fileContents(saved) == archive) << "the saved file differs";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().completedUnitCount, int64_t(archive.size()));
    EXPECT_EQ(progress.back().fractionCompleted(), 1.0);
    EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
    EXPECT_TRUE(fs::is_empty(Sandbox::temporaryDirectory()));
}

TEST_F(URLSessionTest, ARefusedDownloadLeavesNoFile) {
    bool destinationAsked = false;
    std::shared_ptr<NSError> error;
    auto task = session->downloadTaskWithRequest(
        requestFor(server.url("/static/skin/none")),
        [&](const URLResponse&) {
            destinationAsked = true;
            return Sandbox::cachesPath() + "/none.zip";
        },
        [&](const std::optional<URLResponse>&, const std::string& path, const std::shared_ptr<NSError>& failed) {
            EXPECT_EQ(path, "");
            error = failed;
        });
    task->resume();
    runUntilIdle();
    EXPECT_TRUE(URLError::isKind(error, URLErrorKind::HTTPStatus));
    EXPECT_FALSE(destinationAsked);
    EXPECT_TRUE(fs::is_empty(Sandbox::cachesPath()));
    EXPECT_TRUE(fs::is_empty(Sandbox::temporaryDirectory()));
}

TEST_F(URLSessionTest, CancellingReportsOnceForTasksAndNothingForStreams) {
    LoopbackServer::Reply hang;
    hang.neverAnswer = true;
    server.reply("GET", "/hang", hang);

    int completions = 0;
    std::shared_ptr<NSError> error;
    auto task = session->dataTaskWithRequest(
        requestFor(server.url("/hang")),
        [&](const std::string&, const std::optional<URLResponse>&, const std::shared_ptr<NSError>& failed) {
            ++completions;
            error = failed;
        });
    task->resume();
    int streamEvents = 0;
    auto stream = session->startStreamingRequest(
        requestFor(server.url("/hang")),
        {[&](const URLResponse&) { ++streamEvents; }, [&](const std::string&) { ++streamEvents; },
         [&] { ++streamEvents; }, [&](const std::shared_ptr<NSError>&) { ++streamEvents; }});
    runUntilIdle();
    task->cancel();
    stream->cancel();
    task->cancel();
    EXPECT_EQ(task->state(), URLSessionTaskState::Canceling);
    advance(120);  // past every time-out
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(URLError::isKind(error, URLErrorKind::Cancelled));
    EXPECT_EQ(error->code(), -999);
    EXPECT_EQ(streamEvents, 0);
    EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
}

TEST_F(URLSessionTest, PiecesAndProgressReachTheMainQueueAtMostOncePerFrame) {
    // 4 MiB come in hundreds of socket reads; the main queue hears of them
    // once per display frame at most, and of the end with the last of them.
    const std::string video = randomBytes(4 * 1024 * 1024, 11);
    LoopbackServer::Reply reply;
    reply.body = video;
    server.reply("GET", "/v/big.mp4", reply);

    std::string streamed;
    int pieces = 0;
    bool finished = false;
    URLStreamingHandlers handlers;
    handlers.data = [&](const std::string& piece) {
        streamed += piece;
        ++pieces;
    };
    handlers.finish = [&] { finished = true; };
    std::vector<TransferProgress> progress;
    std::string gathered;
    bool taskEnded = false;
    auto task = session->dataTaskWithRequest(
        requestFor(server.url("/v/big.mp4")),
        [&](const std::string& data, const std::optional<URLResponse>&, const std::shared_ptr<NSError>&) {
            gathered = data;
            taskEnded = true;
        });
    task->setDownloadProgressHandler([&](const TransferProgress& p) { progress.push_back(p); });

    auto began = std::chrono::steady_clock::now();
    session->startStreamingRequest(requestFor(server.url("/v/big.mp4")), handlers);
    task->resume();
    // A server on a busy machine (or under a sanitizer) can pause before a
    // reply this big for longer than a transfer waiting on it counts as
    // in-flight work: wait for both ends, not for the first idle moment.
    auto giveUp = began + std::chrono::seconds(60);
    while (!(finished && taskEnded) && std::chrono::steady_clock::now() < giveUp) {
        runUntilIdle();
        std::this_thread::yield();
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    int mostHops = static_cast<int>(elapsed * 60) + 2;

    EXPECT_TRUE(finished);
    EXPECT_TRUE(streamed == video) << "the streamed body differs";
    EXPECT_TRUE(gathered == video) << "the gathered body differs";
    EXPECT_GE(pieces, 1);
    EXPECT_LE(pieces, mostHops) << elapsed << " s";
    ASSERT_FALSE(progress.empty());
    EXPECT_LE(int(progress.size()), mostHops) << elapsed << " s";
    EXPECT_EQ(progress.back().completedUnitCount, int64_t(video.size()));
    EXPECT_EQ(progress.back().totalUnitCount, int64_t(video.size()));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end(), [](const auto& a, const auto& b) {
        return a.completedUnitCount < b.completedUnitCount;
    }));
}

TEST_F(URLSessionTest, AStreamsFirstBytesReachItsReaderWithoutWaitingForTheNextFrame) {
    // A player waits on a stream's first bytes for its first picture. The
    // server has them the moment the stream's head reaches the main queue;
    // they go out as they come, not a frame after that report. Timed from
    // there to the moment the reader gets them, the quickest of three
    // streams (a loaded machine can delay any one).
    using Steady = std::chrono::steady_clock;
    Steady::duration quickest = Steady::duration::max();
    for (int stream = 0; stream < 3; ++stream) {
        auto body = std::make_shared<LoopbackServer::GrowingBody>();
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "video/mp2t");
        reply.growing = body;
        std::string path = "/live/" + std::to_string(stream) + ".ts";
        server.reply("GET", path, reply);

        std::string received;
        Steady::time_point sent, arrived;
        URLStreamingHandlers handlers;
        handlers.response = [&](const URLResponse&) {
            sent = Steady::now();
            body->append("the first packets");
        };
        handlers.data = [&](const std::string& piece) {
            if (received.empty()) arrived = Steady::now();
            received += piece;
        };
        auto task = session->startStreamingRequest(requestFor(server.url(path)), handlers);
        ASSERT_TRUE(runUntil([&] { return !received.empty(); }));
        EXPECT_EQ(received, "the first packets");
        quickest = std::min(quickest, arrived - sent);
        task->cancel();
        body->end();
        runUntilIdle();
    }
    EXPECT_LT(std::chrono::duration<double>(quickest).count(), 0.75 * NetworkThread::kReportInterval);
}

TEST_F(URLSessionTest, ASynchronousPostRunsOnTheCallersThreadWithARealTimeLimit) {
    server.replyJson("POST", "/qvapi/ReportCrashLog", R"({"errcode":0})");
    LoopbackServer::Reply hang;
    hang.neverAnswer = true;
    server.reply("POST", "/qvapi/Slow", hang);

    SynchronousReply reply;
    SynchronousReply slow;
    std::thread crashing([&] {
        URLRequest request = requestFor(server.url("/qvapi/ReportCrashLog"));
        request.httpMethod = "POST";
        request.timeoutInterval = 2;
        request.body = HTTPBody(R"({"log":"boom"})");
        reply = session->sendSynchronousRequest(request);

        URLRequest stuck = requestFor(server.url("/qvapi/Slow"));
        stuck.httpMethod = "POST";
        stuck.timeoutInterval = 0.2;
        slow = session->sendSynchronousRequest(stuck);
    });
    crashing.join();

    EXPECT_FALSE(reply.error);
    ASSERT_TRUE(reply.response);
    EXPECT_EQ(reply.response->statusCode, 200);
    EXPECT_EQ(reply.data, R"({"errcode":0})");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, R"({"log":"boom"})");
    EXPECT_FALSE(requests[0].headers.contains("Content-Type"));  // none unless the request sets one
    EXPECT_TRUE(URLError::isKind(slow.error, URLErrorKind::TimedOut));
}

TEST_F(URLSessionTest, RequestsKeepTheirHeaderFieldsOnTheWire) {
    server.replyJson("GET", "/h", "{}");
    URLRequest request = requestFor(server.url("/h"));
    request.setValueForHTTPHeaderField("a=1", "Cookie");
    request.setValueForHTTPHeaderField("reqkey={\"ts\":1}", "cookie");  // replaces, not appends
    auto task = session->dataTaskWithRequest(request, nullptr);
    task->resume();
    runUntilIdle();
    auto received = server.lastRequest();
    EXPECT_EQ(received.headers.value("Cookie"), "reqkey={\"ts\":1}");
    ASSERT_TRUE(task->response());
    EXPECT_EQ(task->response()->MIMEType(), "application/json");
}

TEST_F(URLSessionTest, AReplyPastTheMemoryCapFailsWhileADownloadOfItStreamsToAFile) {
    LoopbackServer::Reply big;
    big.body = std::string(kMaximumMemoryReplyBody + 1, 'x');
    server.reply("GET", "/big", big);

    struct Reply {
        int completions = 0;
        std::string body;
        std::shared_ptr<NSError> error;
    };
    auto fetch = [&](const std::string& path, Reply& reply) {
        session
            ->dataTaskWithRequest(requestFor(server.url(path)),
                                  [&reply](const std::string& body, const auto&, const std::shared_ptr<NSError>& failed) {
                                      ++reply.completions;
                                      reply.body = body;
                                      reply.error = failed;
                                  })
            ->resume();
    };
    Reply tooBig;
    fetch("/big", tooBig);
    int downloads = 0;
    std::string saved;
    std::shared_ptr<NSError> downloadError;
    session
        ->downloadTaskWithRequest(
            requestFor(server.url("/big")),
            [](const URLResponse&) { return Sandbox::documentsPath() + "/big.bin"; },
            [&](const auto&, const std::string& path, const std::shared_ptr<NSError>& failed) {
                ++downloads;
                saved = path;
                downloadError = failed;
            })
        ->resume();
    // The loopback server can take longer than the network thread's quiet
    // period to start so large a reply; wait for both ends in real time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((tooBig.completions == 0 || downloads == 0) && std::chrono::steady_clock::now() < giveUp) {
        runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    EXPECT_EQ(tooBig.completions, 1);
    EXPECT_TRUE(URLError::isKind(tooBig.error, URLErrorKind::DataLengthExceedsMaximum));
    EXPECT_EQ(URLError::failingURL(tooBig.error), server.url("/big"));
    EXPECT_TRUE(tooBig.body.empty());
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(downloadError);
    std::error_code missing;
    EXPECT_EQ(fs::file_size(saved, missing), kMaximumMemoryReplyBody + 1);

    // Stubbed replies obey the same cap, which a reply may just reach.
    auto stubs = RequestStubs::shared();
    stubs->stub(RequestStubs::pathIs("/big"), StubbedReply::bytes(big.body));
    stubs->stub(RequestStubs::pathIs("/edge"), StubbedReply::bytes(std::string(kMaximumMemoryReplyBody, 'y')));
    Reply stubbed, atTheCap;
    fetch("/big", stubbed);
    fetch("/edge", atTheCap);
    runUntilIdle();
    EXPECT_TRUE(URLError::isKind(stubbed.error, URLErrorKind::DataLengthExceedsMaximum));
    EXPECT_FALSE(atTheCap.error);
    EXPECT_EQ(atTheCap.body.size(), kMaximumMemoryReplyBody);
    URLRequest post = requestFor(server.url("/big"));
    post.httpMethod = "POST";
    EXPECT_TRUE(URLError::isKind(session->sendSynchronousRequest(post).error, URLErrorKind::DataLengthExceedsMaximum));
}

TEST_F(URLSessionTest, ADownloadNeverReplacesAFolderOrWritesThroughALink) {
    LoopbackServer::Reply file;
    file.body = "payload";
    server.reply("GET", "/f", file);
    const std::string folder = Sandbox::cachesPath() + "/ImageCache";
    fs::create_directories(folder + "/default");
    const std::string outside = Sandbox::home() + "/outside.txt";
    std::ofstream(outside) << "keep";
    const std::string link = Sandbox::cachesPath() + "/link.txt";
    fs::create_symlink(outside, link);

    for (const std::string& destination : {folder, link}) {
        std::shared_ptr<NSError> error;
        std::string saved = "unset";
        session
            ->downloadTaskWithRequest(
                requestFor(server.url("/f")), [&](const URLResponse&) { return destination; },
                [&](const auto&, const std::string& path, const std::shared_ptr<NSError>& failed) {
                    saved = path;
                    error = failed;
                })
            ->resume();
        runUntilIdle();
        EXPECT_TRUE(URLError::isKind(error, URLErrorKind::CannotCreateFile)) << destination;
        EXPECT_EQ(saved, "") << destination;
    }
    EXPECT_TRUE(fs::is_directory(folder + "/default"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileContents(outside), "keep");
    EXPECT_TRUE(fs::is_empty(Sandbox::temporaryDirectory()));
}

}  // namespace
