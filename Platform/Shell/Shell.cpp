#include "Shell.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ClassRegistry.h"
#include "DesktopWindow.h"
#include "NSRunLoop.h"
#include "ScreenImage.h"
#include "TerminationSignals.h"
#include "UIApplication.h"
#include "UIScreen.h"

namespace {

void report(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

int runScreenshot(const ShellOptions& options) {
    auto application = UIApplication::sharedApplication();
    // The app's clocks follow the system, so this is real time.
    NSRunLoop::mainRunLoop().runFor(options.screenshotDelay);
    int status = 0;
    if (TerminationSignals::shared().received()) {
        report("interrupted: no screenshot taken");
        status = 1;
    } else if (!application->keyWindow()) {
        report("no key window to take a screenshot of");
        status = 1;
    } else {
        std::string error;
        auto image = ScreenImage::render(UIScreen::mainScreen()->scale());
        if (!image) {
            report("the screen could not be drawn");
            status = 1;
        } else if (!ScreenImage::writePNG(*image, options.screenshotPath, &error)) {
            report(error);
            status = 1;
        }
    }
    application->terminate();
    return status;
}

// Runs the loop until the window closes or a signal asks the app to end.
void runUntilAskedToEnd() {
    // A signal that came during launch found no loop to stop.
    if (!TerminationSignals::shared().received()) NSRunLoop::mainRunLoop().run();
}

// A headless run of a set length; a signal still ends it early.
int runHeadlessFor(double seconds) {
    // The app's clocks follow the system, so this is real time.
    if (!TerminationSignals::shared().received()) NSRunLoop::mainRunLoop().runFor(seconds);
    UIApplication::sharedApplication()->terminate();
    return 0;
}

int runInWindow(std::unique_ptr<DesktopWindow> window) {
    auto& loop = NSRunLoop::mainRunLoop();
    window->setCloseHandler([&loop] { loop.stop(); });
    runUntilAskedToEnd();
    UIApplication::sharedApplication()->terminate();
    window.reset();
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
    auto delegate = makeDelegate(configuration.delegateClassName, &error);
    if (!delegate) {
        report(error);
        return 1;
    }

    std::unique_ptr<DesktopWindow> window;
    if (options.mode == ShellOptions::Mode::Window) {
        if (hasDisplay()) {
            window = DesktopWindow::open(&error);
            if (!window) {
                report(error);
                return 1;
            }
        } else {
            report("no display: running without a window");
        }
    }

    auto application = UIApplication::sharedApplication();
    ValueMap launchOptions;
    if (options.openURL) launchOptions[UIApplicationLaunchOptionsURLKey] = Value(*options.openURL);
    application->launch(delegate, launchOptions);
    if (options.mode == ShellOptions::Mode::Screenshot) return runScreenshot(options);
    if (window) return runInWindow(std::move(window));
    if (options.runFor) return runHeadlessFor(*options.runFor);
    runUntilAskedToEnd();
    application->terminate();
    return 0;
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
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(2);
    return run(*options, configuration);
}

}  // namespace Shell
