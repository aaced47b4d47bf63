// 1,000 small GETs to a loopback server, one after another, through the HTTP
// client (request builder, URL session, network thread, main run loop,
// reply reader) and through plain libcurl easy calls on one reused handle.
// Both sides do the same work: the first figure reads each reply as JSON
// on both sides, with the same parser; the second takes the raw bytes on
// both sides (the client with its plain reply reader). The server runs in
// a child process, so the CPU and instruction figures are the client's
// alone.
//
// The floor under any client that runs its transfers on a thread of their
// own and completes on the main run loop is raw libcurl multi calls on such
// a thread, one reused handle, one main-queue block per reply (the reply
// parsed there as JSON, or taken as bytes). Each of its requests waits for
// two thread wake-ups (the hand-over and the reply), which the easy calls,
// all on one thread, never do. The client's wall time is judged against
// that floor; its instructions against the plain easy calls (the thread
// hand-offs cost few instructions but much waiting).
//
//   bench_HTTPClientBench [--rounds=N]   (time per iteration = 1,000 GETs)
//   bench/run.sh counts its instructions (--instructions=0:measured, ...)
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "BenchRatio.h"
#include "HTTPClient.h"
#include "HTTPReplyReader.h"
#include "JsonParsing.h"
#include "LoopbackServer.h"
#include "NSRunLoop.h"
#include "ServerProcess.h"
#include "SingletonRegistry.h"

namespace {

constexpr int kRequests = 1000;
constexpr const char* kReply = R"({"errcode":0,"data":{"ok":1}})";

std::string baseURL;

// With `readJson` the client's own JSON reader, else its plain reader,
// which hands over the bytes.
bool throughTheClient(bool readJson) {
    static auto jsonClient = HTTPClient::create();
    static auto bytesClient = [] {
        auto made = HTTPClient::create();
        made->setReplyReader(HTTPReplyReader::create());
        return made;
    }();
    const auto& client = readJson ? jsonClient : bytesClient;
    auto& loop = NSRunLoop::mainRunLoop();
    static const std::string url = baseURL + "/qvapi/Ping";
    int left = kRequests;
    int failures = 0;
    std::function<void()> next = [&] {
        if (left-- == 0) {
            loop.stop();
            return;
        }
        client->GET(url, {{"n", left}}, [&](const auto&, const Json&) { next(); },
                    [&](const auto&, const auto&) {
                        ++failures;
                        next();
                    });
    };
    next();
    loop.run();
    return failures == 0;
}

size_t keep(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// Plain libcurl on one reused handle; with `readJson`, each reply is also
// parsed as the client parses it.
bool throughPlainCurl(bool readJson) {
    static std::string body;
    static CURL* handle = [] {
        CURL* made = curl_easy_init();
        curl_easy_setopt(made, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(made, CURLOPT_WRITEDATA, &body);
        return made;
    }();
    static const std::string base = baseURL + "/qvapi/Ping?n=";
    bool allDone = true;
    for (int i = 0; i < kRequests; ++i) {
        std::string url = base + std::to_string(i);
        body.clear();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        allDone = curl_easy_perform(handle) == CURLE_OK && allDone;
        if (readJson) allDone = !JsonParsing::parse(body).is_discarded() && allDone;
    }
    return allDone;
}

// Raw libcurl multi calls on a thread of their own: one transfer at a time
// on one reused handle, its body handed to the main run loop in one block.
class RawMultiThread {
public:
    RawMultiThread() : handle_(curl_easy_init()), multi_(curl_multi_init()) {
        curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
        thread_ = std::thread([this] { run(); });
    }
    ~RawMultiThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
        curl_easy_cleanup(handle_);
    }

    // Fetches `url`; `done` runs on the main run loop with whether it
    // worked, and the body.
    void fetch(std::string url, std::function<void(bool, const std::string&)> done) {
        {
            std::lock_guard lock(mutex_);
            next_ = {std::move(url), std::move(done)};
        }
        curl_multi_wakeup(multi_);
    }

private:
    struct Fetch {
        std::string url;
        std::function<void(bool, const std::string&)> done;
    };

    void run() {
        std::optional<Fetch> current;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                if (!current && next_) {
                    current = std::move(next_);
                    next_.reset();
                    body_.clear();
                    curl_easy_setopt(handle_, CURLOPT_URL, current->url.c_str());
                    curl_multi_add_handle(multi_, handle_);
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE || !current) continue;
                bool worked = message->data.result == CURLE_OK;
                curl_multi_remove_handle(multi_, handle_);
                NSRunLoop::mainRunLoop().enqueue(
                    [done = std::move(current->done), worked, body = body_] { done(worked && !body.empty(), body); });
                current.reset();
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    std::string body_;  // of the current transfer; the thread's alone
    CURL* handle_;
    CURLM* multi_;
    std::mutex mutex_;
    std::optional<Fetch> next_;
    bool stopping_ = false;
    std::thread thread_;
};

std::unique_ptr<RawMultiThread> rawMulti;

bool throughRawMultiThread(bool readJson) {
    if (!rawMulti) rawMulti = std::make_unique<RawMultiThread>();
    auto& loop = NSRunLoop::mainRunLoop();
    static const std::string base = baseURL + "/qvapi/Ping?n=";
    int left = kRequests;
    bool allDone = true;
    std::function<void(bool, const std::string&)> next = [&](bool worked, const std::string& body) {
        allDone = worked && (!readJson || !JsonParsing::parse(body).is_discarded()) && allDone;
        if (left-- == 0) {
            loop.stop();
            return;
        }
        rawMulti->fetch(base + std::to_string(left), next);
    };
    next(true, "{}");
    loop.run();
    return allDone;
}

}  // namespace

int main(int argc, char** argv) {
    ServerProcess server([](const ServerProcess::Listening& listening) {
        LoopbackServer loopback(LoopbackServer::Options{.keepConnections = true});
        loopback.replyJson("GET", "/qvapi/Ping", kReply);
        listening(loopback.port());
    });
    if (server.port() == 0) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 1;
    }
    baseURL = "http://127.0.0.1:" + std::to_string(server.port());
    curl_global_init(CURL_GLOBAL_DEFAULT);
    NSRunLoop::mainRunLoop().bindToCurrentThread();

    for (bool readJson : {true, false}) {
        const std::string as = readJson ? "as JSON" : "as bytes";
        BenchRatio::add({.figure = "1,000 loopback GETs " + as + ", client / floor",
                         .measured = {.work = [readJson] { return throughTheClient(readJson); }},
                         .baseline = {.work = [readJson] { return throughRawMultiThread(readJson); }},
                         .goal = 1.1});
        BenchRatio::add({.figure = "1,000 loopback GETs " + as + ", client / libcurl",
                         .measured = {.work = [readJson] { return throughTheClient(readJson); }},
                         .baseline = {.work = [readJson] { return throughPlainCurl(readJson); }},
                         .instructionGoal = 1.25,
                         .countInstructions = true});
    }
    BenchRatio::add({.figure = "1,000 GETs, floor (raw multi on a thread) / libcurl",
                     .measured = {.work = [] { return throughRawMultiThread(false); }},
                     .baseline = {.work = [] { return throughPlainCurl(false); }},
                     .countInstructions = true});
    int status = BenchRatio::runAll(argc, argv, "HTTPClientBench");
    rawMulti.reset();
    SingletonRegistry::reset();  // closes the client's connections before the server stops
    return status;
}
