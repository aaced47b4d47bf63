// The trim screen pushed on a navigation controller with a generated clip:
// building, the length label, the preview that stops at the range's end,
// Done with its progress and the publish form, the app leaving the
// foreground during an export, and a failed export. Virtual clock, finger.
#include <filesystem>

#include "DeviceFacts.h"
#include "Finger.h"
#include "NSNotificationCenter.h"
#include "RecordingTest.h"
#include "RequestStubs.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Recording/ZUVTrimVideoViewController.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

// Takes the trim screen from its push to the publish form, with a generated clip and stubbed
// replies in place of the server. SetUp() builds a window and a navigation controller with a plain
// root, open() pushes the screen, and the tests then act by finger, by the trimmer's callbacks or
// by app notifications. waitForExport() moves the clock until the export is over. The outcome is
// read from the navigation stack and from the statistics requests the stubs recorded. The screen
// is null until open(), so the helpers that use it come after that call.
class TrimScreenTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        setWallDate(1773451613);
        stubs = RequestStubs::shared();
        // The stubs also keep the requests they receive, which trimEvents() counts later.
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
        // The publish form the export opens asks for its categories.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoTypes"),
                    StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
        window = UIWindow::create();
        window->makeKeyAndVisible();
        auto root = UIViewController::create();
        navigation = UINavigationController::createWithRootViewController(root);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // A form still presented is dismissed without animation before the controllers are
        // released. The window goes last, since it still holds the navigation controller as its
        // root.
        if (navigation && navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false, nullptr);
        screen = nullptr;
        navigation = nullptr;
        advance(1);
        runUntilIdle();
        window = nullptr;
        runUntilIdle();
        RecordingTest::TearDown();
    }

    static std::string clip(double seconds = 8) {
        SampleMediaOptions options;
        options.width = 640;
        options.height = 480;
        options.durationSeconds = seconds;
        options.framesPerSecond = 10;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        // An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value; on
        // failure the caller gets the empty path.
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    // The video and the cover are set before the push, so they are in place when the screen's view
    // loads.
    void open(const std::string& path) {
        screen = ZUVTrimVideoViewController::create();
        screen->setVideoUrl(NSURL::fileURLWithPath(path));
        cover = grey(64, 64, 90);
        screen->setBkCover(UIImage::imageWithCGImage(cover));
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    // Waits at most 400 steps of 0.05, 20 seconds of the clock, and returns at once if no export
    // runs. The further second leaves time for the form's transition. It does not report an export
    // that fails to end, so callers check the result themselves.
    void waitForExport() {
        for (int i = 0; i < 400 && screen->viewModel()->isExporting(); ++i) advance(0.05);
        advance(1);
        runUntilIdle();
    }

    std::size_t trimEvents() const {
        std::size_t count = 0;
        // Each comparison adds 0 or 1. Other events go to the same address, so the event's code is
        // looked for in the whole url.
        for (const auto& request : stubs->requests())
            count += request.url.path() == "/qvapi/Statistics" && request.url.absoluteString().find("e3011") != std::string::npos;
        return count;
    }
    // Done, without letting the run loop turn (a tap would, and the short
    // export would end within it).
    void pressDone() { screen->rightBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside); }
    // Posting is synchronous: the observers have run when this returns, so the tests check the
    // screen's state on the very next line.
    static void post(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationName(name); }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVTrimVideoViewController> screen;
    // Kept so that a test can compare the form's cover with this very picture, by pointer.
    CGImagePtr cover;
    Finger finger;
};

TEST_F(TrimScreenTest, TheScreenShowsTheWholeVideoAndItsLength) {
    open(clip(8));
    EXPECT_EQ(navigation->topViewController(), screen);
    auto title = std::dynamic_pointer_cast<UILabel>(screen->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "裁剪");
    EXPECT_EQ(screen->timeLabel()->text(), "00:08") << "the initial 5:00 gives way to the range";
    EXPECT_EQ(screen->notifier()->text(), "推动裁剪视频");
    EXPECT_TRUE(screen->bar()->isHidden());
    EXPECT_FALSE(screen->trimmerView()->isHidden());
    EXPECT_FALSE(screen->playIcon()->isHidden());
    EXPECT_EQ(screen->videoPlayer()->frame(), CGRectMake(0, 0, 375, 375));
    EXPECT_EQ(screen->playerLayer()->frame(), CGRectMake(0, 0, 375, 375));
    EXPECT_EQ(screen->trimmerView()->leftThumbView()->thumbImage()->size(), CGSizeMake(20, 60));
    // The three frames are converted to the screen's view, so the gaps can be compared whatever
    // their superviews are. From top to bottom: the hint, 15 points, the strip, 10 points, the
    // length.
    CGRect strip = screen->trimmerView()->convertRectToView(screen->trimmerView()->bounds(), screen->view());
    CGRect hint = screen->notifier()->convertRectToView(screen->notifier()->bounds(), screen->view());
    CGRect length = screen->timeLabel()->convertRectToView(screen->timeLabel()->bounds(), screen->view());
    EXPECT_EQ(CGRectGetMaxY(hint) + 15, strip.origin.y);
    EXPECT_EQ(CGRectGetMaxY(strip) + 10, length.origin.y);

    // A range of 125.9 seconds counts as 125 whole seconds, 2 times 60 plus 5. Rounding would show
    // 02:06. The callback is called directly, so the range may exceed the 8 second clip; the call
    // after the check sets it back.
    screen->didChangeLeftPosition(*screen->trimmerView(), 0, 125.9);
    EXPECT_EQ(screen->timeLabel()->text(), "02:05");
    screen->didChangeLeftPosition(*screen->trimmerView(), 0, 8);

    // Only the right handle: the length changes, the position does not.
    screen->seekVideoToPos(0);
    // The target keeps the handle's own height, so the drag is purely horizontal, and x 260 lies
    // to the left of the handle, which shortens the range.
    CGPoint handle = Finger::centerOf(screen->trimmerView()->rightThumbView());
    finger.drag(handle, CGPointMake(260, handle.y), 1.0, 20, 0.3);
    runUntilIdle();
    EXPECT_LT(screen->stopTime(), 8);
    EXPECT_EQ(screen->startTime(), 0);
    EXPECT_NE(screen->timeLabel()->text(), "00:08");
    EXPECT_EQ(screen->videoPlaybackPosition(), 0);
}

TEST_F(TrimScreenTest, ThePreviewStopsAtTheRangesEndAndWaitsAtItsStart) {
    open(clip(8));
    // The left handle moved: seek to the new start, paused, sign shown.
    screen->didChangeLeftPosition(*screen->trimmerView(), 2, 3);
    EXPECT_EQ(screen->videoPlaybackPosition(), 2);
    EXPECT_FALSE(screen->isPlaying());
    runUntilIdle();

    finger.tap(screen->playIcon());
    EXPECT_TRUE(screen->isPlaying());
    EXPECT_TRUE(screen->playIcon()->isHidden());
    EXPECT_TRUE(screen->playbackTimeCheckerTimer());
    EXPECT_FALSE(screen->trimmerView()->trackerView()->isHidden());
    // The range runs from 2 to 3. Half a second of play should reach about 2.5, and 2.2 leaves
    // room for a position that is updated in steps.
    advance(0.5);
    EXPECT_GT(screen->videoPlaybackPosition(), 2.2);
    // 1.5 seconds have now passed over a range of 1, so the end has been reached and the preview
    // has gone back to 2 and paused.
    advance(1.0);
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_FALSE(screen->playIcon()->isHidden());
    EXPECT_EQ(screen->videoPlaybackPosition(), 2);
    EXPECT_NEAR(CMTimeGetSeconds(screen->player()->currentTime()), 2, 0.05);
    EXPECT_EQ(screen->player()->rate(), 0);

    // A tap on the picture plays again from the start, another pauses.
    finger.tap(CGPointMake(100, 200));
    EXPECT_TRUE(screen->isPlaying());
    advance(0.3);
    // The pause also drops the checking timer and hides the tracker, both of which were there
    // during play.
    finger.tap(CGPointMake(100, 200));
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_FALSE(screen->playbackTimeCheckerTimer());
    EXPECT_TRUE(screen->trimmerView()->trackerView()->isHidden());
}

TEST_F(TrimScreenTest, DoneExportsTheRangeAndOpensTheFormOnce) {
    open(clip(8));
    // The range from 1 to 4 makes the exported file 3 seconds long, which the check on the form's
    // url tells from the whole clip's 8.
    screen->didChangeLeftPosition(*screen->trimmerView(), 1, 4);
    finger.tap(screen->playIcon());
    ASSERT_TRUE(screen->isPlaying());
    pressDone();
    // While the export runs, the two buttons and the picture take no touches, so a tap can neither
    // start a second export nor leave the screen nor play the preview again.
    EXPECT_FALSE(screen->backBtn()->isEnabled());
    EXPECT_FALSE(screen->rightBtn()->isEnabled());
    EXPECT_FALSE(screen->videoPlayer()->isUserInteractionEnabled());
    EXPECT_FALSE(screen->player()) << "the playing preview is dropped";
    EXPECT_TRUE(screen->trimmerView()->isHidden());
    EXPECT_FALSE(screen->bar()->isHidden());
    EXPECT_TRUE(screen->timer());
    // Called by hand rather than left to the timer: the run loop has not turned since Done, so the
    // progress is still known to be 0.
    screen->updateProgress();
    EXPECT_EQ(screen->notifier()->text(), "视频生成中：0 %");

    waitForExport();
    auto form = std::dynamic_pointer_cast<ZUVPublishViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->url());
    EXPECT_NEAR(durationOf(form->url()->path()), 3, 0.2);
    EXPECT_TRUE(form->videoCover());
    // The same picture object passed to the screen in open(), handed on to the form.
    EXPECT_EQ(form->bkCover()->cgImage(), cover);
    EXPECT_FALSE(form->captured());
    EXPECT_FALSE(screen->timer());
    EXPECT_EQ(trimEvents(), 1u);

    // Back on the screen: as the export left it, only back works.
    navigation->popViewControllerAnimated(false);
    window->layoutIfNeeded();
    EXPECT_TRUE(screen->backBtn()->isEnabled());
    EXPECT_FALSE(screen->rightBtn()->isEnabled());
    EXPECT_TRUE(screen->trimmerView()->isHidden());
}

TEST_F(TrimScreenTest, OnSystemEightTheFormIsPresented) {
    // Set before the screen is opened, so the version holds for its whole life.
    DeviceFacts::shared()->setSystemVersion("8.0");
    open(clip(8));
    finger.tap(screen->rightBtn());
    waitForExport();
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    // The form comes inside a navigation controller of its own, so the trim screen stays on top of
    // the one that pushed it.
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVPublishViewController>(presented->topViewController()));
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(TrimScreenTest, LeavingTheForegroundRestartsTheExport) {
    open(clip(8));
    pressDone();
    post(UIApplicationWillResignActiveNotification);
    // isHandling() marks an interrupted export: true from resigning until the app is active again,
    // while the export itself is already stopped.
    EXPECT_TRUE(screen->isHandling());
    EXPECT_FALSE(screen->viewModel()->isExporting());
    EXPECT_FALSE(screen->timer());
    // Time enough for a leftover completion to open the form, if the stopped export still had one.
    advance(2);
    EXPECT_EQ(navigation->topViewController(), screen) << "the abandoned export never completes";

    post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(screen->isHandling());
    EXPECT_TRUE(screen->viewModel()->isExporting());
    // Read directly after the notification, before the run loop turns, so 0 shows a new export and
    // not the old one resumed.
    EXPECT_EQ(screen->viewModel()->movie()->progress(), 0) << "from the beginning";
    EXPECT_TRUE(screen->timer());
    waitForExport();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVPublishViewController>(navigation->topViewController()));
    // The root, the trim screen and one form. Had the stopped export completed as well, the stack
    // would hold a fourth controller and a second event would be counted below.
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one form";
    EXPECT_EQ(trimEvents(), 1u);
}

TEST_F(TrimScreenTest, LeavingWhileIdleChangesNothing) {
    open(clip(8));
    // With no export under way there is nothing to mark as interrupted, so becoming active must
    // not start one. Done still works afterwards.
    post(UIApplicationWillResignActiveNotification);
    post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(screen->viewModel()->isExporting());
    finger.tap(screen->rightBtn());
    waitForExport();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVPublishViewController>(navigation->topViewController()));
}

TEST_F(TrimScreenTest, AFailedExportReturnsToTrimming) {
    // The folder of the exported files is gone: the writer cannot start.
    open(clip(8));
    // Removed after the screen is open and just before Done, so it is the export that meets the
    // missing folder.
    std::filesystem::remove_all(Sandbox::documentsPath() + "/video");
    finger.tap(screen->rightBtn());
    waitForExport();
    EXPECT_EQ(navigation->topViewController(), screen);
    // Unlike after a successful export, the trimmer and the Done button come back, so the user can
    // try again.
    EXPECT_TRUE(screen->bar()->isHidden());
    EXPECT_FALSE(screen->trimmerView()->isHidden());
    EXPECT_TRUE(screen->rightBtn()->isEnabled());
    EXPECT_TRUE(screen->backBtn()->isEnabled());
    EXPECT_EQ(screen->notifier()->text(), "推动裁剪视频");
    EXPECT_FALSE(screen->timer());
    // The event is sent for a finished export, not for pressing Done.
    EXPECT_EQ(trimEvents(), 0u);
}

}  // namespace
