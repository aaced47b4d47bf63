/*
 * Plays scripts through a complete headless run of the shell, from a script file on disk to the
 * exit status. It tells apart a script that finishes (0), one whose step fails while playing (1)
 * and one that cannot be parsed (2). The helper writes the script, runs the app and keeps its
 * error output for the tests to search.
 */
#include <gtest/gtest.h>

#include <string>

#include "Clock.h"
#include "ImageCodec.h"
#include "NSFileManager.h"
#include "Shell.h"
#include "ShellTestDelegate.h"
#include "UIKitTest.h"

namespace {

class ScriptedRunTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        ShellTestDelegate::registerClass();
        ShellTestDelegate::terminations = 0;
        shotPath = sandboxHome() + "/shot.png";
    }

    // Runs the test delegate headless with `script`; answers the exit
    // status, with what went to standard error in `errors`.
    int runScript(const std::string& script) {
        const std::string path = sandboxHome() + "/script.txt";
        EXPECT_TRUE(NSFileManager::writeAtomically(path, script));
        ShellOptions options;
        options.mode = ShellOptions::Mode::Headless;
        options.scriptPath = path;
        // Capturing starts just before the run and is ended right after it, so the text holds only
        // what the run wrote.
        testing::internal::CaptureStderr();
        int status = Shell::run(options, {"quavel", "1.0.0", ShellTestDelegate::kClassName});
        errors = testing::internal::GetCapturedStderr();
        return status;
    }

    std::string shotPath;
    std::string errors;
};

TEST_F(ScriptedRunTest, TheAppRunsBetweenStepsAndEndsTheRegularWayAfterTheLast) {
    double start = Clock::monotonicTime();
    ASSERT_EQ(runScript("wait 1.2\nshot " + shotPath + "\n"), 0) << errors;
    EXPECT_GE(Clock::monotonicTime() - start, 1.2);
    EXPECT_EQ(ShellTestDelegate::terminations, 1);
    // The square turned green one second into the run, before the shot.
    auto bytes = NSFileManager::contentsAtPath(shotPath);
    ASSERT_TRUE(bytes);
    auto shot = ImageCodec::decode(*bytes);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(PixelNear(shot->pixelAt(100, 200), CGPixel{0, 255, 0, 255}));
}

TEST_F(ScriptedRunTest, AScriptWithABadLineStopsBeforeTheAppStarts) {
    // The first line is valid, yet nothing of it is played: the whole script is read before the
    // app starts, so there is no termination to count either.
    EXPECT_EQ(runScript("wait 1\nflap 1 2\n"), 2);
    EXPECT_NE(errors.find("script.txt:2: unknown step \"flap\""), std::string::npos) << errors;
    EXPECT_EQ(ShellTestDelegate::terminations, 0);
}

TEST_F(ScriptedRunTest, AFailedStepEndsTheAppTheRegularWay) {
    double start = Clock::monotonicTime();
    EXPECT_EQ(runScript("shot " + sandboxHome() + "/missing/shot.png\nwait 30\n"), 1);
    EXPECT_NE(errors.find("script.txt:1: could not write"), std::string::npos) << errors;
    EXPECT_EQ(ShellTestDelegate::terminations, 1);
    // The failed shot ends the run at once; finishing sooner than 30 s shows that the wait after
    // it was not played.
    EXPECT_LT(Clock::monotonicTime() - start, 30);
}

}  // namespace
