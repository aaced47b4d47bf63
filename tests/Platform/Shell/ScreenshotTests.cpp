/*
 * Runs the whole shell in screenshot mode against a temporary folder and checks the exit status,
 * the PNG left there and whether the app was told of its end. Each test sets up a run through one
 * helper and decodes the result through another, both sharing the same target path. The delegate
 * class must be registered before a run, because the shell is given only its name.
 */
#include <string>
#include <vector>

#include "ClassRegistry.h"
#include "ImageCodec.h"
#include "NSFileManager.h"
#include "Shell.h"
#include "ShellTestDelegate.h"
#include "UIKitTest.h"

namespace {

class ScreenshotTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        ShellTestDelegate::registerClass();
        ShellTestDelegate::terminations = 0;
        // Every test starts with no file here, so one found later was written by the run.
        path = sandboxHome() + "/shot.png";
    }

    int screenshot(double after, const std::string& delegateClass = ShellTestDelegate::kClassName) {
        ShellOptions options;
        options.mode = ShellOptions::Mode::Screenshot;
        options.screenshotPath = path;
        options.screenshotDelay = after;
        return Shell::run(options, {"quavel", "1.0.0", delegateClass});
    }

    // The PNG read back with the codec the app decodes pictures with.
    CGImagePtr readBack() const {
        auto bytes = NSFileManager::contentsAtPath(path);
        return bytes ? ImageCodec::decode(*bytes) : nullptr;
    }

    std::string path;
};

TEST_F(ScreenshotTest, WritesTheKeyWindowAtTheScreensPixelSizeAfterRunningTheApp) {
    ASSERT_EQ(screenshot(0.05), 0);
    auto shot = readBack();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    // Pixels are twice the points: the square covers (80, 120) to (280, 320).
    EXPECT_TRUE(PixelNear(shot->pixelAt(10, 10), kRed));
    EXPECT_TRUE(PixelNear(shot->pixelAt(80, 120), kBlue));
    // The right and bottom edges are exclusive: (279, 319) is the last blue pixel and (280, 320)
    // is already background.
    EXPECT_TRUE(PixelNear(shot->pixelAt(279, 319), kBlue));
    EXPECT_TRUE(PixelNear(shot->pixelAt(280, 320), kRed));
    EXPECT_TRUE(PixelNear(shot->pixelAt(749, 1333), kRed));
    // Taking the picture ends the app the regular way.
    EXPECT_EQ(ShellTestDelegate::terminations, 1);
}

TEST_F(ScreenshotTest, WaitsTheGivenTimeSoWhatTheAppDoesMeanwhileIsInThePicture) {
    ASSERT_EQ(screenshot(1.5), 0);
    auto shot = readBack();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(PixelNear(shot->pixelAt(100, 200), CGPixel{0, 255, 0, 255}));
}

TEST_F(ScreenshotTest, FailsWithoutWritingWhenThereIsNothingToTakeOrNowhereToPutIt) {
    EXPECT_EQ(screenshot(0.05, "NoSuchDelegate"), 1);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path));
    // This name is registered, unlike the one above, but it creates a bare NSObject, so the run
    // fails for a different reason.
    ClassRegistry::registerClass("PlainObject", [] { return NSObject::create(); });
    EXPECT_EQ(screenshot(0.05, "PlainObject"), 1);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path));

    // The delegate is the good one again; only the folder is missing.
    path = sandboxHome() + "/missing-folder/shot.png";
    EXPECT_EQ(screenshot(0.05), 1);
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path));
}

}  // namespace
