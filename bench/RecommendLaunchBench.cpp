// The app's launch to the recommend page's first load laid out, headless,
// against the local server in this process, beside the same five requests
// ("GetHomePage", then its four follow-ups) made with libcurl alone, signed
// the same way, and their replies parsed with nlohmann:
//
//   goal: launch to recommend page <= 1.5 x (empty process + requests and parsing)
//
// The floor also counts starting an empty process (this same program,
// leaving at once): no launch of a new process goes below it. Each launch
// is a new process (fork and exec) with a sandbox that has seen one launch
// before; it reports through a pipe the moment the home tab's recommend
// page has shown its first full load and the window is laid out.
//
//   bench_RecommendLaunchBench [launches]
#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "AppSettingsFile.h"
#include "ClassRegistry.h"
#include "DataCenter/Network/ZUVCookieGetRequestBuilder.h"
#include "DevServer.h"
#include "NSRunLoop.h"
#include "ProcessMemory.h"
#include "PropertyList.h"
#include "TextLayoutEngine.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UIApplication.h"
#include "UIApplicationDelegate.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITabBarController.h"
#include "UIWindow.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void report(int fd) {
    char done = 1;
    if (write(fd, &done, 1) != 1) std::_Exit(3);
}

// The home tab's recommend page once its first full load is shown.
bool recommendPageShown() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    if (!navigation || navigation->viewControllers().empty()) return false;
    auto tabs = std::dynamic_pointer_cast<UITabBarController>(navigation->viewControllers().front());
    if (!tabs || tabs->viewControllers().empty()) return false;
    auto home = std::dynamic_pointer_cast<ZUVHomePageController>(tabs->viewControllers().front());
    auto page = home ? home->controllerRecommend() : nullptr;
    return page && page->hasRequestData() && page->modelController() &&
           !page->modelController()->arraySortDatas.empty() && page->collectView();
}

// What the app's main does, until the recommend page is laid out.
[[noreturn]] void launchApp(int fd) {
    ProcessMemory::keepFreedMemory();
    registerViedoClasses();
    registerResultTransforms();
    TextLayoutEngine::preparePangoInBackground();
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(2);
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(ClassRegistry::create("AppDelegate"));
    if (!delegate) std::_Exit(2);
    loop.addBeforeWaitingObserver([fd] {
        if (!recommendPageShown()) return;
        UIApplication::sharedApplication()->layoutWindowsIfNeeded();
        report(fd);
        std::_Exit(0);
    });
    UIApplication::sharedApplication()->launch(delegate);
    loop.runFor(30);
    std::_Exit(1);  // no recommend page within 30 s
}

// Starts this program again with `mode`; answers the milliseconds until it
// reported, or a negative number when it failed.
double timeChild(const char* self, const std::string& mode, const std::string& home, const std::string& settings) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    auto start = SteadyClock::now();
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        setenv("QUAVEL_HOME", home.c_str(), 1);
        setenv("QUAVEL_SETTINGS", settings.c_str(), 1);
        std::string fd = std::to_string(pipeFds[1]);
        execl(self, self, mode.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(pipeFds[1]);
    char done = 0;
    ssize_t got = read(pipeFds[0], &done, 1);
    double elapsed = millisecondsSince(start);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == 1 ? elapsed : -1;
}

size_t appendReply(char* data, size_t size, size_t count, void* reply) {
    static_cast<std::string*>(reply)->append(data, size * count);
    return size * count;
}

// One signed GET with libcurl, its reply parsed; null when it failed.
Json curlGet(CURL* curl, const std::string& apiBase, const std::string& key, const Json& parameters) {
    std::shared_ptr<NSError> error;
    auto request =
        ZUVCookieGetRequestBuilder::create()->requestWithMethod("GET", apiBase + "/" + key, parameters, &error);
    if (!request) return nullptr;
    std::string reply;
    curl_slist* headers = curl_slist_append(nullptr, ("Cookie: " + request->valueForHTTPHeaderField("Cookie").value_or("")).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request->url.absoluteString().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) return nullptr;
    Json parsed = Json::parse(reply, nullptr, false);
    return parsed.is_discarded() ? Json(nullptr) : parsed;
}

// The recommend page's five requests, in its order, every reply parsed;
// false unless each answered with errcode 0.
bool curlRecommendLoad(CURL* curl, const std::string& apiBase) {
    Json home = curlGet(curl, apiBase, "GetHomePage", Json::object());
    if (!home.is_object() || home.value("errcode", -1) != 0) return false;
    std::string vids;
    for (const Json& video : home["data"].value("TodayRecommend", Json::array()))
        vids += (vids.empty() ? "" : ",") + std::to_string(video.value("vid", int64_t{0}));
    const std::pair<const char*, Json> followUps[] = {{"GetHomeVideoTypes", {{"vids", "[" + vids + "]"}}},
                                                      {"GetAdInfoInTodayRecommend", Json::object()},
                                                      {"GetRollListAfterTypes", Json::object()},
                                                      {"GetMoreVideoTypeList", Json::object()}};
    for (const auto& [key, parameters] : followUps) {
        Json reply = curlGet(curl, apiBase, key, parameters);
        if (!reply.is_object() || reply.value("errcode", -1) != 0) return false;
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

Json readJson(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--empty") {
        report(std::atoi(argv[2]));
        std::_Exit(0);
    }
    if (argc == 3 && std::string(argv[1]) == "--launch") launchApp(std::atoi(argv[2]));
    int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    Json settings = readJson(QUAVEL_SOURCE_DIR "/config/development.json");
    auto table = PropertyList::readFile(QUAVEL_SOURCE_DIR "/Resources/RequestConfig.plist");
    if (!settings.is_object() || !table) {
        std::fprintf(stderr, "the development settings or the API table cannot be read\n");
        return 1;
    }
    DevServer server(DevServer::Options{*table, settings.value("requestSignSalt", ""),
                                        QUAVEL_SOURCE_DIR "/tools/devserver/fixtures", ""});
    if (!server.start()) return 1;
    char folderTemplate[] = "/tmp/quavel-recommend-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::filesystem::path folder = folderTemplate;
    const std::string settingsPath = (folder / "settings.json").string();
    const Json pointed = AppSettingsFile::pointedAt(settings, server.webSiteBase());
    AppSettingsFile::write(settingsPath, pointed);
    const std::string home = (folder / "home").string();
    std::filesystem::create_directories(home);
    // This process signs its own requests with the same settings, in a
    // sandbox of its own.
    const std::string ownHome = (folder / "bench").string();
    std::filesystem::create_directories(ownHome);
    setenv("QUAVEL_HOME", ownHome.c_str(), 1);
    setenv("QUAVEL_SETTINGS", settingsPath.c_str(), 1);
    const std::string apiBase = pointed.value("apiBaseProduction", "");

    double first = timeChild(argv[0], "--launch", home, settingsPath);  // the sandbox's first launch
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    if (!curlRecommendLoad(curl, apiBase)) {  // warm: the connection and the catalogue's replies
        std::fprintf(stderr, "the local server did not answer the recommend requests\n");
        return 1;
    }
    std::vector<double> launched, empty, loads;
    for (int i = 0; i < launches; ++i) {
        launched.push_back(timeChild(argv[0], "--launch", home, settingsPath));
        empty.push_back(timeChild(argv[0], "--empty", home, settingsPath));
        auto start = SteadyClock::now();
        loads.push_back(curlRecommendLoad(curl, apiBase) ? millisecondsSince(start) : -1);
    }
    curl_easy_cleanup(curl);
    server.stop();
    std::filesystem::remove_all(folder);
    auto failed = [](const std::vector<double>& values) {
        return std::any_of(values.begin(), values.end(), [](double ms) { return ms < 0; });
    };
    if (failed(launched) || failed(loads)) {
        std::fprintf(stderr, "a launch did not reach the recommend page, or a request failed\n");
        return 1;
    }

    double launch = median(launched), process = median(empty), load = median(loads);
    double floor = process + load;
    std::printf("first launch of a sandbox             %8.1f ms (guide video included)\n", first);
    std::printf("launch to recommend page laid out     %8.1f ms (median of %d)\n", launch, launches);
    std::printf("empty process started                 %8.1f ms\n", process);
    std::printf("5 requests with libcurl, parsed       %8.1f ms\n", load);
    std::printf("launch / (empty process + requests)   %8.2f    goal <= 1.5 (%s)\n", launch / floor,
                launch / floor <= 1.5 ? "met" : "MISSED");
    return 0;
}
