// How long a web page takes to show: from making a web view and asking it
// for the local server's start page until the page's heading is in the
// view's layer. The first web view of the process also starts GTK, the
// virtual display (when there is no display) and the engine's processes;
// a later one only its own page process. Beside them: fetching the same
// page with libcurl, and copying one frame of a full-screen page at 2x
// into the layer (done for every new picture of a page on screen).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "BuildPaths.h"
#include "GtkRuntime.h"
#include "LoopbackServer.h"
#include "NSRunLoop.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "UIWindow.h"
#include "WKWebView.h"
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

LoopbackServer& server() {
    static LoopbackServer* instance = [] {
        auto* created = new LoopbackServer(LoopbackServer::Options{.keepConnections = true});
        std::ifstream file(BuildPaths::sourceDir() + "/tools/devserver/web/index.html");
        LoopbackServer::Reply page;
        page.headers.set("Content-Type", "text/html; charset=utf-8");
        page.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        created->reply("GET", "/", page);
        return created;
    }();
    return *instance;
}

std::shared_ptr<UIWindow>& window() {
    static auto* shown = new std::shared_ptr<UIWindow>([] {
        auto made = UIWindow::create();
        made->makeKeyAndVisible();
        return made;
    }());
    return *shown;
}

// The page's dark heading is in the top left of the view's picture.
bool headingShown(const std::shared_ptr<WKWebView>& view) {
    auto content = view->scrollView()->subviews().front()->layer()->contents();
    if (!content) return false;
    double scale = UIScreen::mainScreen()->scale();
    int inked = 0;
    for (int y = static_cast<int>(20 * scale); y < static_cast<int>(60 * scale); y += 2) {
        for (int x = static_cast<int>(8 * scale); x < static_cast<int>(200 * scale); x += 2) {
            inked += content->pixelAt(x, y).red < 100;
        }
    }
    return inked > 40;
}

// Makes a web view, loads the page and runs the loop until it shows;
// answers the seconds that took, or a negative number after 60 s.
double showPage(std::shared_ptr<WKWebView>* kept = nullptr) {
    auto start = Clock::now();
    auto configuration = WKWebViewConfiguration::create();
    configuration->websiteDataStore = WKWebsiteDataStore::nonPersistentDataStore();
    auto view = WKWebView::create(window()->bounds(), configuration);
    window()->addSubview(view);
    view->loadRequest(URLRequest(*NSURL::URLWithString(server().url("/"))));
    auto& loop = NSRunLoop::mainRunLoop();
    while (!headingShown(view)) {
        if (Clock::now() - start > std::chrono::seconds(60)) return -1;
        loop.runFor(0.001);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (kept) {
        *kept = view;
    } else {
        view->removeFromSuperview();
    }
    return seconds;
}

void firstWebViewShowsThePage(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = showPage();
        if (seconds < 0) state.SkipWithError("the page did not show");
        state.SetIterationTime(seconds);
    }
}

void anotherWebViewShowsThePage(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = showPage();
        if (seconds < 0) state.SkipWithError("the page did not show");
        state.SetIterationTime(seconds);
    }
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void curlFetchesThePage(benchmark::State& state) {
    std::string url = server().url("/");
    for (auto _ : state) {
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("the fetch failed");
        curl_easy_cleanup(handle);
    }
}

void aFrameIsCopiedIntoTheLayer(benchmark::State& state) {
    std::shared_ptr<WKWebView> view;
    if (showPage(&view) < 0) {
        state.SkipWithError("the page did not show");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(view->engine().copyFrame());
    view->removeFromSuperview();
}

class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> milliseconds;
};

}  // namespace

// The CPU columns count every thread of this process (the engine's own
// processes are apart).
BENCHMARK(firstWebViewShowsThePage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime()
    ->MeasureProcessCPUTime();
BENCHMARK(anotherWebViewShowsThePage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime()
    ->MeasureProcessCPUTime();
BENCHMARK(curlFetchesThePage)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(aFrameIsCopiedIntoTheLayer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setScale(2);  // the app's screen
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto* display = GtkRuntime::shared().ownDisplayServer();
    std::printf("\npage shown: first web view %.0f ms (display: %s), another %.0f ms; curl fetch %.2f ms; "
                "one 750 x 1334 frame copied %.2f ms\n",
                reporter.milliseconds["firstWebViewShowsThePage"],
                display ? "own Xvfb, started inside" : "the desktop's",
                reporter.milliseconds["anotherWebViewShowsThePage"], reporter.milliseconds["curlFetchesThePage"],
                reporter.milliseconds["aFrameIsCopiedIntoTheLayer"]);
    window().reset();
    SingletonRegistry::reset();
    server().stop();
    benchmark::Shutdown();
    return 0;
}
