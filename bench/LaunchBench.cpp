// The app's launch, from starting the process to the main screen laid out,
// against the local server in this process, beside what no launch can go
// below: starting an empty process (this same program, leaving at once) and
// the launch login's round trip to the server.
//
//   goal: launch <= 1.5 x (empty process + login round trip)
//
// Each launch is a new process with a sandbox that has seen one launch
// before (bench/LaunchHarness.h); it reports the moment the main screen is
// laid out and leaves.
//
//   bench_LaunchBench [launches]
#include <httplib.h>

#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "LaunchHarness.h"
#include "UINavigationController.h"
#include "UITabBarController.h"
#include "UIWindow.h"

namespace {

// The main screen: the tab bar controller at the bottom of a navigation
// stack in the key window.
bool mainScreenShown() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    return navigation && !navigation->viewControllers().empty() &&
           std::dynamic_pointer_cast<UITabBarController>(navigation->viewControllers().front());
}

// Where the launch's time went, on the child's error output.
void printMilestones(double mainAt) {
    auto t = ZUVStatisticTime::sharedStatisticTime();
    fprintf(stderr, "MILESTONES didFinish %.1f tokenStart %.1f tokenEnd %.1f launchEnd %.1f laidOut %.1f\n",
            (t->launchStartTs + 0.6 - mainAt) * 1000, (t->tokenStartTs - mainAt) * 1000,
            (t->tokenEndTs - mainAt) * 1000, (t->launchEndTs - mainAt) * 1000, (Clock::wallTime() - mainAt) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    LaunchHarness::runChildMode(argc, argv, {mainScreenShown, printMilestones});
    int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    LaunchHarness::Sandbox sandbox;
    if (!sandbox.start(argv[0], "quavel-launch")) return 1;
    httplib::Client client("127.0.0.1", sandbox.server().port());
    LaunchHarness::Rounds rounds;
    for (int i = 0; i < launches; ++i) {
        auto launch = sandbox.launch(argv[0]);
        auto empty = sandbox.emptyProcess(argv[0]);
        auto start = LaunchHarness::SteadyClock::now();
        double cpuBefore = LaunchHarness::threadCpuMilliseconds();
        auto reply = client.Post("/qvapi/LoginByToken", "{\"token\":\"\"}", "application/json");
        rounds.workWall.push_back(reply ? LaunchHarness::millisecondsSince(start) : -1);
        rounds.workCpu.push_back(LaunchHarness::threadCpuMilliseconds() - cpuBefore);
        rounds.launchWall.push_back(launch.wallMs);
        rounds.launchCpu.push_back(launch.cpuMs);
        rounds.emptyWall.push_back(empty.wallMs);
        rounds.emptyCpu.push_back(empty.cpuMs);
    }
    if (rounds.failed()) {
        std::fprintf(stderr, "a launch did not reach the main screen, or the login failed\n");
        return 1;
    }
    std::printf("first launch of a sandbox                %8.1f ms (scans the fonts, opens a new account)\n",
                sandbox.firstLaunch().wallMs);
    rounds.print("LaunchBench", "launch to main screen laid out", "login round trip", 1.5);
    return 0;
}
