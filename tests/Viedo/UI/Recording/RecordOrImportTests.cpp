// The record-or-import container as the tab bar presents it: the two tabs
// and their bar, the bar sliding away while the take has segments, the
// permission alert of a refused photo library, the album copy's progress
// panel, the status bar of a small screen and the publish form's closing
// notification from any thread.
#include <thread>

#include "CaptureScreenTest.h"
#include "NSNotificationCenter.h"
#include "Settings.h"
#include "UI/Recording/ZUVAlbumVideoViewController.h"
#include "UI/Recording/ZUVHandlingProgressBar.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "URLOpener.h"

namespace {

// Drives the container by taps on its two tab buttons and by its import callbacks, then reads back
// which child view is in the hierarchy, where the bottom bar stands and what the navigation item
// shows. Tests begin with open(), apart from settings that have to be in place earlier, and call
// advance() after a tap so that animations reach their end before frames are compared. The main
// screen's bounds are state shared between tests.
class RecordOrImportTest : public CaptureScreenTest {
protected:
    // A test here shrinks the shared main screen to 320 by 480; setting the size again at teardown
    // keeps the next test at 375 by 667 even when a test ends early.
    void TearDown() override {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        CaptureScreenTest::TearDown();
    }
    std::string title() const {
        auto label = std::dynamic_pointer_cast<UILabel>(container->navigationItem()->titleView());
        return label ? label->text() : "<none>";
    }
    // In the container's coordinates: viewHeight() - 44 means the bar is fully shown, viewHeight()
    // means it has slid just below the bottom edge.
    double barTop() const { return container->bottomContainer()->frame().origin.y; }
    double viewHeight() const { return container->view()->bounds().size.height; }
};

TEST_F(RecordOrImportTest, TheTabsSwitchBetweenCameraAndAlbumAndTheSelectedOneStays) {
    open();
    auto cameraButton = container->cameraButton();
    auto albumButton = container->albumButton();
    auto album = container->albumViewController();
    ASSERT_TRUE(album);
    EXPECT_EQ(cameraButton->currentTitle(), "拍摄");
    EXPECT_EQ(albumButton->currentTitle(), "相册");
    EXPECT_EQ(cameraButton->tag(), ZUVFetchVideoViewController::kCameraTag);
    EXPECT_EQ(albumButton->tag(), ZUVFetchVideoViewController::kAlbumTag);
    EXPECT_EQ(container->selectedBtn(), cameraButton);
    EXPECT_TRUE(cameraButton->isSelected());
    // The selected child is told by its superview: the other child's view is taken out of the
    // hierarchy, not merely hidden.
    EXPECT_EQ(capture->view()->superview(), container->view());
    EXPECT_EQ(album->view()->superview(), nullptr);
    EXPECT_FALSE(container->bottomContainer()->isHidden());
    EXPECT_EQ(barTop(), viewHeight() - 44);
    EXPECT_EQ(container->navigationItem()->leftBarButtonItems(), capture->navigationItem()->leftBarButtonItems());
    const CGRect line = container->bottomLine()->frame();
    EXPECT_EQ(line.size.height, 2);
    EXPECT_EQ(line.size.width, cameraButton->frame().size.width);

    finger.tap(cameraButton);
    advance(0.5);
    EXPECT_EQ(container->bottomLine()->frame(), line) << "the selected tab again changes nothing";
    EXPECT_TRUE(cameraButton->isSelected());
    EXPECT_TRUE(capture->camera());

    finger.tap(albumButton);
    // The clock carries the switch's animation to its end, and the layout pass settles the frames
    // compared below.
    advance(0.5);
    runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_EQ(title(), "选择一个视频");
    EXPECT_TRUE(albumButton->isSelected());
    EXPECT_FALSE(cameraButton->isSelected());
    EXPECT_EQ(album->view()->superview(), container->view());
    EXPECT_EQ(capture->view()->superview(), nullptr);
    EXPECT_FALSE(capture->camera()) << "the camera is off on the album tab";
    EXPECT_EQ(CGRectGetMaxY(album->view()->frame()), viewHeight() - 44);
    // The container shows its children's bar items: the right ones change to the album's, while
    // the left ones remain the capture screen's on both tabs.
    EXPECT_EQ(container->navigationItem()->rightBarButtonItems(), album->navigationItem()->rightBarButtonItems());
    EXPECT_EQ(container->navigationItem()->leftBarButtonItems(), capture->navigationItem()->leftBarButtonItems());
    EXPECT_EQ(container->bottomLine()->frame().origin.x, albumButton->frame().origin.x);
    EXPECT_FALSE(shownAlert()) << "an allowed library asks nothing";

    finger.tap(cameraButton);
    advance(0.5);
    EXPECT_EQ(title(), "");
    EXPECT_EQ(capture->view()->superview(), container->view());
    EXPECT_EQ(album->view()->superview(), nullptr);
    EXPECT_TRUE(capture->camera());
}

TEST_F(RecordOrImportTest, BackFromTheAlbumTheCameraRecordsThroughTheFirstLookAgain) {
    open();
    finger.tap(container->albumButton());
    advance(0.5);
    finger.tap(container->cameraButton());
    advance(0.5);
    runUntilIdle();
    window->layoutIfNeeded();
    // Stops the test here if the camera was not made again, since the next check dereferences it.
    ASSERT_TRUE(capture->camera());
    EXPECT_TRUE(capture->camera()->targets().size() == 1 &&
                capture->camera()->targets().front() == capture->previewView()->selectedFilter())
        << "the new camera feeds the look, not the picture alone";
    record(7);
    EXPECT_NEAR(capture->videoDuration(), 7, 0.5) << "the segment was written";
    EXPECT_FALSE(capture->saveBtn()->isHidden());
}

TEST_F(RecordOrImportTest, TheBarIsHiddenUntilTheFirstAppearance) {
    auto unseen = ZUVFetchVideoViewController::create();
    // Asking for the view loads it without an appearance, which is the state under test. This
    // container is released again before open() shows the fixture's own.
    unseen->view();
    ASSERT_TRUE(unseen->bottomContainer());
    EXPECT_TRUE(unseen->bottomContainer()->isHidden());
    EXPECT_TRUE(unseen->maskView()->alpha() == 0);
    unseen = nullptr;
    open();
    EXPECT_FALSE(container->bottomContainer()->isHidden());
}

TEST_F(RecordOrImportTest, TheBarSlidesAwayWithTheFirstSegmentAndBackWithoutTheLast) {
    open();
    record(1);
    advance(1);
    EXPECT_EQ(barTop(), viewHeight()) << "no switching while a take exists";
    record(1);
    advance(1);
    EXPECT_EQ(barTop(), viewHeight());
    // Four taps for two segments; the ASSERT below makes sure the take is empty before the bar is
    // expected back.
    for (int taps = 0; taps < 4; ++taps) finger.tap(capture->deleteBtn());
    runUntilIdle();
    advance(1);
    ASSERT_EQ(segments(), 0u);
    EXPECT_EQ(barTop(), viewHeight() - 44);
}

TEST_F(RecordOrImportTest, ARefusedLibraryAsksOnEverySwitchAndOpensTheSettings) {
    // Written before open(), so the refusal already holds at the first album tap.
    setSetting(SettingsKey::photoLibraryAuthorization, 2);
    open();
    finger.tap(container->albumButton());
    advance(0.5);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::optional<std::string>(ZUVFetchVideoViewController::kPhotoDeniedMessage));
    EXPECT_EQ(container->albumViewController()->view()->superview(), container->view()) << "the tab opens anyway";
    tapAlertButton("确定");
    // Comparing the whole list fails both when no address was opened and when the settings were
    // opened twice.
    EXPECT_EQ(UIApplication::sharedApplication()->urlOpener().openedURLs(),
              std::vector<std::string>{UIApplicationOpenSettingsURLString});
    runUntilIdle();
    EXPECT_EQ(container->albumViewController()->collectionView()->numberOfItemsInSection(0), 0);

    finger.tap(container->cameraButton());
    advance(0.5);
    // Shows that the first alert is gone, so the one found after the next album tap must be a new
    // one.
    EXPECT_FALSE(shownAlert());
    finger.tap(container->albumButton());
    advance(0.5);
    EXPECT_TRUE(shownAlert()) << "asked again";
    tapAlertButton("确定");
}

TEST_F(RecordOrImportTest, TheCopyDimsTheScreenAndShowsItsProgressInWholePercent) {
    open();
    auto panel = container->progressContainer();
    EXPECT_EQ(panel->frame().origin.y, viewHeight()) << "out of sight";
    EXPECT_EQ(panel->frame().size.height, 116);
    // The callbacks are called directly with a null sender, so no copy runs and the test alone
    // decides the progress. The panel rises by its own height, from a top at viewHeight() to one
    // at viewHeight() - 116.
    container->didStartImport(nullptr);
    advance(0.6);
    EXPECT_EQ(CGRectGetMaxY(panel->frame()), viewHeight());
    EXPECT_DOUBLE_EQ(container->maskView()->alpha(), 0.7);
    // 0.426 is 42.6 percent and shows as 43, so the label rounds; cutting off the decimals would
    // give 42.
    container->updateProgress(nullptr, 0.426);
    EXPECT_EQ(container->progressLabel()->text(), "视频压缩中：43 %");
    // The bar's frame is the full 345 points at 43 percent, so its width does not follow the
    // progress.
    EXPECT_EQ(container->progressBar()->frame().size.width, 375 - 30);
    container->didFinishImport(nullptr);
    advance(0.6);
    EXPECT_EQ(panel->frame().origin.y, viewHeight());
    EXPECT_DOUBLE_EQ(container->maskView()->alpha(), 0);
}

TEST_F(RecordOrImportTest, ASmallScreenHidesTheStatusBarAndThePublishFormsCloseEndsTheFlowFromAnyThread) {
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 480));
    open();
    EXPECT_TRUE(container->prefersStatusBarHidden());
    // Hidden by hand here, so that the check at the end shows the closing of the flow bringing it
    // back.
    UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);

    std::thread poster([] {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUVFetchVideoViewController::kPublishClosedNotification);
    });
    // After the join the post has returned, so an observer acting on the poster's thread would
    // already have dismissed the flow. The dismissal waits for the main queue, which turns in
    // advance() and runUntilIdle().
    poster.join();
    EXPECT_EQ(root->presentedViewController(), navigation) << "nothing happens off the main queue";
    advance(1);
    runUntilIdle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden());

    // The same container answers differently once the bounds change, so the preference is worked
    // out from the current screen size and not kept from loading.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    EXPECT_FALSE(container->prefersStatusBarHidden());
}

}  // namespace
