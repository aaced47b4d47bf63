#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "DesktopWindow.h"
#include "MappedLibraries.h"
#include "Shell.h"
#include "SDLVideoLibrary.h"
#include "ShellTestDelegate.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

class HeadlessRunTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        ShellTestDelegate::registerClass();
        ShellTestDelegate::terminations = 0;
        ShellTestDelegate::openedURLs.clear();
    }

    // Runs the test delegate headless for `seconds`; answers the exit status
    // and leaves the time it took on the app's clock in `took`.
    int runFor(double seconds, double& took, std::optional<std::string> openURL = std::nullopt) {
        ShellOptions options;
        options.mode = ShellOptions::Mode::Headless;
        options.runFor = seconds;
        options.openURL = std::move(openURL);
        double start = Clock::monotonicTime();
        int status = Shell::run(options, {"quavel", "1.0.0", ShellTestDelegate::kClassName});
        took = Clock::monotonicTime() - start;
        return status;
    }

    // The sound driver a run leaves in the environment, started with `named`
    // there (null: none); the environment is put back afterwards.
    std::string soundDriverAfterARun(const char* named) {
        const char* before = std::getenv(Shell::kSoundDriverVariable);
        const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
        if (named) setenv(Shell::kSoundDriverVariable, named, 1);
        else unsetenv(Shell::kSoundDriverVariable);
        double took = 0;
        EXPECT_EQ(runFor(0.05, took), 0);
        const char* after = std::getenv(Shell::kSoundDriverVariable);
        std::string driver = after ? after : "";
        if (kept) setenv(Shell::kSoundDriverVariable, kept->c_str(), 1);
        else unsetenv(Shell::kSoundDriverVariable);
        return driver;
    }

    // The colour of the delegate's square (changed one second into the run).
    static UIColorPtr squareColour() {
        auto window = UIApplication::sharedApplication()->delegate()->window();
        return window && !window->subviews().empty() ? window->subviews().front()->backgroundColor() : nullptr;
    }
};

TEST_F(HeadlessRunTest, RunsTheAppForTheGivenTimeThenEndsItTheRegularWay) {
    double took = 0;
    ASSERT_EQ(runFor(1.2, took), 0);
    EXPECT_GE(took, 1.2);
    EXPECT_LT(took, 1.5);
    // What the app scheduled within the run happened, and it heard of its end.
    EXPECT_TRUE(squareColour()->isEqual(*UIColor::greenColor()));
    EXPECT_EQ(ShellTestDelegate::terminations, 1);
}

TEST_F(HeadlessRunTest, ARunWithoutAWindowIsSilent) {
    EXPECT_EQ(soundDriverAfterARun(nullptr), Shell::kSilentSoundDriver);
}

TEST_F(HeadlessRunTest, ASoundDriverNamedInTheEnvironmentIsKept) {
    EXPECT_EQ(soundDriverAfterARun("pulseaudio"), "pulseaudio");
}

TEST_F(HeadlessRunTest, AShortRunEndsBeforeLaterWork) {
    double took = 0;
    ASSERT_EQ(runFor(0.05, took), 0);
    EXPECT_LT(took, 1);
    EXPECT_TRUE(squareColour()->isEqual(*UIColor::blueColor()));
    EXPECT_EQ(ShellTestDelegate::terminations, 1);
}

// In a process of its own, started again by the death-test machinery, as
// the window tests of this program load SDL2.
TEST_F(HeadlessRunTest, ARunWithoutAWindowNeverMapsSDLAndOpeningOneLoadsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto check = [this] {
        auto fail = [](const char* what) {
            std::fprintf(stderr, "%s\n", what);
            std::_Exit(1);
        };
        double took = 0;
        if (runFor(0.05, took) != 0) fail("the headless run failed");
        if (libraryMapped("libSDL2") || SDLVideoLibrary::shared().isLoaded())
            fail("SDL2 was loaded by a run without a window");
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // needs no display
        std::string error;
        auto desktop = DesktopWindow::open(&error);
        if (!desktop) fail(error.c_str());
        if (!libraryMapped("libSDL2")) fail("a window is open, but SDL2 is not mapped");
        desktop.reset();
        std::_Exit(0);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessRunTest, TheAppIsLaunchedWithTheURLItWasAskedToOpen) {
    double took = 0;
    ASSERT_EQ(runFor(0.05, took), 0);
    EXPECT_TRUE(ShellTestDelegate::openedURLs.empty());
    ASSERT_EQ(runFor(0.05, took, "http://127.0.0.1:8642/app/bridge/index.html"), 0);
    EXPECT_EQ(ShellTestDelegate::openedURLs, std::vector<std::string>{"http://127.0.0.1:8642/app/bridge/index.html"});
}

}  // namespace
