// The launched side of the launch benchmarks (bench/LaunchHarness.h): a
// program linked as the app is, with its libraries and nothing more, so a
// launch maps and starts what the app's does. It runs what the app's main
// runs until the screen it is asked for is laid out, reports through the
// pipe it is handed and leaves; `--empty` reports at once (the app's
// program started and left).
//
//   quavel_launch_child --empty FD
//   quavel_launch_child --launch|--prepare main|recommend FD
//
// `--prepare` also answers the interest question, as a person's first
// start leaves it for the later ones. The milestones of a launch go to the
// error output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/ViedoRegistration.h"
#include "ClassRegistry.h"
#include "Clock.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "NSRunLoop.h"
#include "Shell.h"
#include "ThreadCpuTime.h"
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

// The main screen's tab bar controller, once it is the bottom of the
// navigation stack in the key window; null before.
std::shared_ptr<UITabBarController> mainTabs() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    if (!navigation || navigation->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<UITabBarController>(navigation->viewControllers().front());
}

bool mainScreenShown() { return mainTabs() != nullptr; }

// The home tab's recommend page once its first full load is shown.
bool recommendPageShown() {
    auto tabs = mainTabs();
    if (!tabs || tabs->viewControllers().empty()) return false;
    auto home = std::dynamic_pointer_cast<ZUVHomePageController>(tabs->viewControllers().front());
    auto page = home ? home->controllerRecommend() : nullptr;
    return page && page->hasRequestData() && page->modelController() &&
           !page->modelController()->arraySortDatas.empty() && page->collectView();
}

// Where the launch's time went, in milliseconds after main, and the main
// thread's CPU time since the process started (the rest of its wall time it
// waited).
void printMilestones(double mainAt) {
    auto t = ZUVStatisticTime::sharedStatisticTime();
    std::fprintf(stderr,
                 "MILESTONES didFinish %.1f tokenStart %.1f tokenEnd %.1f launchEnd %.1f laidOut %.1f mainThreadCpu %.1f\n",
                 (t->launchStartTs + 0.6 - mainAt) * 1000, (t->tokenStartTs - mainAt) * 1000,
                 (t->tokenEndTs - mainAt) * 1000, (t->launchEndTs - mainAt) * 1000, (Clock::wallTime() - mainAt) * 1000,
                 threadCpuMs());
}

void report(int fd) {
    char done = 1;
    if (write(fd, &done, 1) != 1) std::_Exit(3);
}

// What the app's main does, until `shown` holds once the window is laid out.
[[noreturn]] void launchApp(int fd, const std::function<bool()>& shown, bool prepare) {
    double mainAt = Clock::wallTime();
    registerViedoClasses();
    registerResultTransforms();
    Shell::prepareLaunch();
    auto& loop = NSRunLoop::mainRunLoop();
    loop.bindToCurrentThread();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(2);
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(ClassRegistry::create("AppDelegate"));
    if (!delegate) std::_Exit(2);
    loop.addBeforeWaitingObserver([fd, mainAt, shown, prepare] {
        if (!shown()) return;
        UIApplication::sharedApplication()->layoutWindowsIfNeeded();
        printMilestones(mainAt);
        if (prepare) ZUVCustomInterestModel::configCustomInterestShow();
        report(fd);
        std::_Exit(0);
    });
    UIApplication::sharedApplication()->launch(delegate);
    loop.runFor(30);
    std::_Exit(1);  // not shown within 30 s
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--empty" && argc == 3) {
        report(std::atoi(argv[2]));
        return 0;
    }
    if ((mode == "--launch" || mode == "--prepare") && argc == 4) {
        std::string screen = argv[2];
        if (screen != "main" && screen != "recommend") return 2;
        launchApp(std::atoi(argv[3]), screen == "main" ? mainScreenShown : recommendPageShown, mode == "--prepare");
    }
    std::fprintf(stderr, "usage: %s --empty FD | --launch|--prepare main|recommend FD\n", argv[0]);
    return 2;
}
