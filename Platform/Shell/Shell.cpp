#include "Shell.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "ClassRegistry.h"
#include "CurlLibrary.h"
#include "DesktopWindow.h"
#include "Digest.h"
#include "FrameStatsLog.h"
#include "NSRunLoop.h"
#include "ProcessMemory.h"
#include "ScreenImage.h"
#include "ScriptRunner.h"
#include "ShellScript.h"
#include "TerminationSignals.h"
#include "TextLayoutEngine.h"
#include "UIApplication.h"
#include "UIScreen.h"

namespace {

// About what the main thread's heap holds once the recommend page is shown
// (the main screen: half of it).
constexpr std::size_t kLaunchHeapBytes = 3 << 20;

void report(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

int runScreenshot(const ShellOptions& options) {
    // The app's clocks follow the system, so this is real time.
    NSRunLoop::mainRunLoop().runFor(options.screenshotDelay);
    int status = 0;
    std::string error;
    if (TerminationSignals::shared().received()) {
        report("interrupted: no screenshot taken");
        status = 1;
    } else if (!ScreenImage::writeScreenshot(options.screenshotPath, &error)) {
        report(error);
        status = 1;
    }
    UIApplication::sharedApplication()->terminate();
    return status;
}

// Runs the loop until the window closes, the script ends the run or a
// signal asks the app to end; then ends the app the regular way. Without a
// window, a script's last step ends the run; in the window the app stays
// for the person at it.
int runUntilAskedToEnd(std::unique_ptr<DesktopWindow> window, std::optional<std::vector<ScriptStep>> script,
                       const std::string& scriptSource) {
    auto& loop = NSRunLoop::mainRunLoop();
    if (window) window->setCloseHandler([&loop] { loop.stop(); });
    int status = 0;
    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        bool stayAfterLastStep = window != nullptr;
        runner = std::make_unique<ScriptRunner>(
            std::move(*script), scriptSource,
            [&loop, &status, stayAfterLastStep](ScriptRunner::Outcome outcome, const std::string& message) {
                if (outcome == ScriptRunner::Outcome::Failed) {
                    report(message);
                    status = 1;
                }
                if (outcome == ScriptRunner::Outcome::Finished && stayAfterLastStep) return;
                loop.stop();
            });
        runner->start();
    }
    // A signal that came during launch found no loop to stop.
    if (!TerminationSignals::shared().received()) loop.run();
    runner.reset();
    UIApplication::sharedApplication()->terminate();
    window.reset();
    return status;
}

// A headless run of a set length; a signal still ends it early.
int runHeadlessFor(double seconds) {
    // The app's clocks follow the system, so this is real time.
    if (!TerminationSignals::shared().received()) NSRunLoop::mainRunLoop().runFor(seconds);
    UIApplication::sharedApplication()->terminate();
    return 0;
}

}  // namespace

namespace Shell {

bool hasDisplay() {
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

std::shared_ptr<UIApplicationDelegate> makeDelegate(const std::string& className, std::string* error) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<UIApplicationDelegate> {
        if (error) *error = message;
        return nullptr;
    };
    if (!ClassRegistry::isRegistered(className)) {
        return fail("no application delegate class \"" + className + "\" is registered");
    }
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(ClassRegistry::create(className));
    if (!delegate) return fail("\"" + className + "\" is no application delegate");
    return delegate;
}

int run(const ShellOptions& options, const ShellConfiguration& configuration) {
    switch (options.mode) {
        case ShellOptions::Mode::Version:
            std::printf("%s %s\n", configuration.programName.c_str(), configuration.version.c_str());
            return 0;
        case ShellOptions::Mode::Help:
            std::printf("%s", ShellOptions::usage(configuration.programName).c_str());
            return 0;
        default:
            break;
    }

    std::string error;
    // A script is read whole first, so a mistake on its last line costs no run.
    std::optional<std::vector<ScriptStep>> script;
    if (!options.scriptPath.empty()) {
        script = ShellScript::load(options.scriptPath, UIScreen::mainScreen()->bounds().size, &error);
        if (!script) {
            report(error);
            return 2;
        }
    }
    auto delegate = makeDelegate(configuration.delegateClassName, &error);
    if (!delegate) {
        report(error);
        return 1;
    }

    std::unique_ptr<DesktopWindow> window;
    if (options.mode == ShellOptions::Mode::Window) {
        if (hasDisplay()) {
            window = DesktopWindow::open(&error, options.windowScale);
            if (!window) {
                report(error);
                return 1;
            }
            if (!options.frameStatsPath.empty()) {
                auto stats = FrameStatsLog::open(options.frameStatsPath, &error);
                if (!stats) {
                    report(error);
                    return 1;
                }
                window->setFrameStats(std::move(stats));
            }
        } else {
            report("no display: running without a window");
        }
    }

    // Without a window nobody listens: the dummy sound driver keeps the
    // sound system from probing devices (and complaining where there are
    // none). A driver named in the environment is kept.
    if (!window) setenv(kSoundDriverVariable, kSilentSoundDriver, 0);

    auto application = UIApplication::sharedApplication();
    ValueMap launchOptions;
    if (options.openURL) launchOptions[UIApplicationLaunchOptionsURLKey] = Value(*options.openURL);
    application->launch(delegate, launchOptions);
    if (options.mode == ShellOptions::Mode::Screenshot) return runScreenshot(options);
    if (options.runFor) return runHeadlessFor(*options.runFor);
    return runUntilAskedToEnd(std::move(window), std::move(script), ShellScript::sourceName(options.scriptPath));
}

void prepareLaunch() {
    // Frames allocate pictures and text of new content: reuse, not page faults.
    ProcessMemory::keepFreedMemory();
    // The heap the main thread fills up to the first screen, backed in one
    // call rather than a fault per page as it grows.
    ProcessMemory::prefaultHeap(kLaunchHeapBytes);
    TextLayoutEngine::preparePangoInBackground();
    CurlLibrary::loadInBackground();
    Digest::prepareInBackground();
}

int main(int argc, char** argv, const ShellConfiguration& configuration) {
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    std::string error;
    auto options = ShellOptions::parse(arguments, &error);
    if (!options) {
        report(configuration.programName + ": " + error);
        std::fprintf(stderr, "%s", ShellOptions::usage(configuration.programName).c_str());
        return 2;
    }
    TerminationSignals::shared().install();
    bool launches = options->mode != ShellOptions::Mode::Version && options->mode != ShellOptions::Mode::Help;
    if (launches) prepareLaunch();
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(2);
    return run(*options, configuration);
}

}  // namespace Shell
