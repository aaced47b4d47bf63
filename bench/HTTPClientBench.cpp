// 1,000 small GETs to a loopback server, through the HTTP client (network
// thread, main run loop, JSON reader) and through plain libcurl easy calls
// on one reused handle; prints both and their ratio.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <string>

#include "HTTPClient.h"
#include "LoopbackServer.h"
#include "NSRunLoop.h"
#include "SingletonRegistry.h"

namespace {

constexpr int kRequests = 1000;

LoopbackServer& server() {
    static LoopbackServer* instance = [] {
        auto* created = new LoopbackServer(LoopbackServer::Options{.keepConnections = true});
        created->replyJson("GET", "/qvapi/Ping", R"({"errcode":0,"data":{"ok":1}})");
        return created;
    }();
    return *instance;
}

void throughTheClient(benchmark::State& state) {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    auto client = HTTPClient::create();
    std::string url = server().url("/qvapi/Ping");
    for (auto _ : state) {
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
        if (failures) state.SkipWithError("a request failed");
    }
    state.counters["requests"] = kRequests;
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void throughPlainCurl(benchmark::State& state) {
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
    std::string base = server().url("/qvapi/Ping?n=");
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            std::string url = base + std::to_string(i);
            curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
            if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("a request failed");
        }
    }
    curl_easy_cleanup(handle);
    state.counters["requests"] = kRequests;
}

// Keeps each run's time per iteration so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
    }
    std::map<std::string, double> seconds;  // milliseconds -> seconds
};

}  // namespace

BENCHMARK(throughTheClient)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(throughPlainCurl)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double client = reporter.seconds["throughTheClient/iterations:3"];
    double plain = reporter.seconds["throughPlainCurl/iterations:3"];
    std::printf("\n%d GETs: HTTP client %.3f s, plain libcurl %.3f s, ratio %.2f\n", kRequests, client, plain,
                plain > 0 ? client / plain : 0.0);
    SingletonRegistry::reset();  // closes the client's connections before the server stops
    server().stop();
    benchmark::Shutdown();
    return 0;
}
