// The app's launch, from starting the process to the main screen laid out,
// against the local server in this process, beside what no launch can go
// below: starting an empty process (this same program, leaving at once) and
// the launch login's round trip to the server.
//
//   goal: launch <= 1.5 x (empty process + login round trip)
//
// Each launch is a new process started by this one (fork and exec), with a
// sandbox that has seen one launch before (its font scan cached, its token
// stored), as a person's later starts have; it reports through a pipe the
// moment the main screen is laid out and leaves.
//
//   bench_LaunchBench [launches]
#include <httplib.h>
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
#include "Clock.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "AppSettingsFile.h"
#include "ClassRegistry.h"
#include "DevServer.h"
#include "NSRunLoop.h"
#include "ProcessMemory.h"
#include "PropertyList.h"
#include "TextLayoutEngine.h"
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

// The main screen: the tab bar controller at the bottom of a navigation
// stack in the key window.
bool mainScreenShown() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    return navigation && !navigation->viewControllers().empty() &&
           std::dynamic_pointer_cast<UITabBarController>(navigation->viewControllers().front());
}

// What the app's main does, until the main screen is laid out.
[[noreturn]] void launchApp(int fd) {
    double mainAt = Clock::wallTime();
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
    loop.addBeforeWaitingObserver([fd, mainAt] {
        if (!mainScreenShown()) return;
        double shownAt = Clock::wallTime();
        UIApplication::sharedApplication()->layoutWindowsIfNeeded();
        auto t = ZUVStatisticTime::sharedStatisticTime();
        fprintf(stderr, "MILESTONES didFinish %.1f tokenStart %.1f tokenEnd %.1f launchEnd %.1f shown %.1f laidOut %.1f\n",
            (t->launchStartTs + 0.6 - mainAt) * 1000, (t->tokenStartTs - mainAt) * 1000, (t->tokenEndTs - mainAt) * 1000,
            (t->launchEndTs - mainAt) * 1000, (shownAt - mainAt) * 1000, (Clock::wallTime() - mainAt) * 1000);
        report(fd);
        std::_Exit(0);
    });
    UIApplication::sharedApplication()->launch(delegate);
    loop.runFor(30);
    std::_Exit(1);  // no main screen within 30 s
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
    int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    Json settings = readJson(QUAVEL_SOURCE_DIR "/config/development.json");
    auto table = PropertyList::readFile(QUAVEL_SOURCE_DIR "/Resources/RequestConfig.plist");
    if (!settings.is_object() || !table) {
        std::fprintf(stderr, "the development settings or the API table cannot be read\n");
        return 1;
    }
    DevServer server(DevServer::Options{*table, settings.value("requestSignSalt", ""),
                                        QUAVEL_SOURCE_DIR "/tools/devserver/fixtures", ""});
    if (!server.start()) return 1;
    char folderTemplate[] = "/tmp/quavel-launch-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::filesystem::path folder = folderTemplate;
    const std::string settingsPath = (folder / "settings.json").string();
    AppSettingsFile::write(settingsPath, AppSettingsFile::pointedAt(settings, server.webSiteBase()));
    const std::string home = (folder / "home").string();
    std::filesystem::create_directories(home);

    double first = timeChild(argv[0], "--launch", home, settingsPath);  // the sandbox's first launch
    std::vector<double> launched, empty, roundTrips;
    httplib::Client client("127.0.0.1", server.port());
    for (int i = 0; i < launches; ++i) {
        launched.push_back(timeChild(argv[0], "--launch", home, settingsPath));
        empty.push_back(timeChild(argv[0], "--empty", home, settingsPath));
        auto start = SteadyClock::now();
        auto reply = client.Post("/qvapi/LoginByToken", "{\"token\":\"\"}", "application/json");
        roundTrips.push_back(reply ? millisecondsSince(start) : -1);
    }
    server.stop();
    std::filesystem::remove_all(folder);
    if (std::count_if(launched.begin(), launched.end(), [](double ms) { return ms < 0; }) > 0) {
        std::fprintf(stderr, "a launch did not reach the main screen\n");
        return 1;
    }

    double launch = median(launched), process = median(empty), roundTrip = median(roundTrips);
    double floor = process + roundTrip;
    std::printf("first launch of a sandbox          %8.1f ms (scans the fonts, opens a new account,\n"
                "                                            plays the guide video)\n",
                first);
    std::printf("launch to main screen laid out     %8.1f ms (median of %d)\n", launch, launches);
    std::printf("empty process started              %8.1f ms\n", process);
    std::printf("launch login round trip            %8.1f ms\n", roundTrip);
    std::printf("launch / (empty process + login)   %8.2f    goal <= 1.5 (%s)\n", launch / floor,
                launch / floor <= 1.5 ? "met" : "MISSED");
    return 0;
}
