// The capture screen driven like a finger on the virtual clock: tap and
// hold recordings, the elapsed time with its 6 s and 300 s limits, the
// two-tap delete, permissions, the switches, back and backgrounding.
#include <filesystem>

#include "ApplicationState.h"
#include "AVAssetExportSession.h"
#include "DeviceFacts.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "CAAnimationGroup.h"
#include "NSUserDefaults.h"
#include "PanelHUD.h"
#include "UIAlertController.h"
#include "UIApplication.h"
#include "UIBarButtonItem.h"
#include "UILabel.h"
#include "URLOpener.h"
#include "CaptureScreenTest.h"

namespace {

// Writes down what the container hears.
class ShootLog : public ZUVCaptureViewControllerDelegate {
public:
    // Keeps the flags in order, so a test can check both their values and how many came. False
    // arrives when a recording starts and true when deleting has emptied the take again.
    void didStartShoot(const std::shared_ptr<ZUVCaptureViewController>&, bool begin) override { begins.push_back(begin); }
    std::vector<bool> begins;
};

TEST_F(CaptureScreenTest, TheScreenOpensEmptyOnTheFirstLookWithItsButtonsInTheBar) {
    open();
    EXPECT_EQ(capture->notifyLabel()->text(), ZUVCaptureViewController::kHint);
    EXPECT_TRUE(capture->progressBar()->isHidden());
    EXPECT_TRUE(capture->deleteBtn()->isHidden());
    EXPECT_TRUE(capture->saveBtn()->isHidden());
    EXPECT_TRUE(capture->dotView()->isHidden());
    EXPECT_FALSE(capture->bottomView()->isHidden());
    EXPECT_TRUE(capture->bottomProgressView()->isHidden());
    ASSERT_TRUE(capture->camera());
    EXPECT_TRUE(capture->camera()->isRunning());
    EXPECT_TRUE(capture->selectedFilter()) << "the first look ends the chain";
    EXPECT_EQ(capture->previewView()->collectionView()->indexPathsForSelectedItems().size(), 1u);

    // The bar: the close button on the left, beauty, original sound and music on the right.
    auto bar = navigation->navigationBar();
    auto right = container->navigationItem()->rightBarButtonItems();
    // UIKit places right bar items from the edge inwards. Item 0 is the spacer at the edge, and
    // music at index 1 therefore has a larger x than beauty at index 3.
    ASSERT_EQ(right.size(), 4u);
    EXPECT_TRUE(right[0]->isFixedSpace());
    EXPECT_EQ(right[1]->customView(), capture->musicBtn());
    EXPECT_EQ(right[3]->customView(), capture->beutifyBtn());
    bar->layoutIfNeeded();
    EXPECT_GT(capture->musicBtn()->frame().origin.x, capture->beutifyBtn()->frame().origin.x);
    EXPECT_EQ(container->navigationItem()->leftBarButtonItems().back()->customView(), capture->backBtn());
    // The picture is square and the controls fill the rest.
    EXPECT_EQ(capture->previewView()->frame(), CGRectMake(0, 0, 375, 375));
    EXPECT_DOUBLE_EQ(capture->bottomView()->frame().origin.y, 375);
}

TEST_F(CaptureScreenTest, ATapRecordsUntilTheNextAndSaveShowsOnlyPastSixSeconds) {
    open();
    auto log = std::make_shared<ShootLog>();
    // Set after the screen has opened, so the log holds just what the recording below causes.
    capture->delegate = log;
    tapShoot();
    EXPECT_TRUE(capture->isRecording());
    EXPECT_TRUE(capture->shootBtn()->isSelected());
    EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    EXPECT_FALSE(capture->animationImage()->isHidden());
    EXPECT_TRUE(capture->animationImage()->layer()->animationForKey(ZUVCaptureViewController::kDotAnimationKey));
    EXPECT_FALSE(capture->deleteBtn()->isHidden());
    EXPECT_FALSE(capture->deleteBtn()->isEnabled());
    // The strip folds as soon as the recording starts, before the take has a finished segment.
    EXPECT_FALSE(capture->previewView()->isCollectionViewExpanded());
    EXPECT_DOUBLE_EQ(capture->beutifyBtn()->alpha(), 0.6);
    EXPECT_FALSE(capture->beutifyBtn()->isUserInteractionEnabled());
    // Exactly one call, with false: the start is reported once.
    EXPECT_EQ(log->begins, std::vector<bool>{false});

    advance(0.5);
    EXPECT_EQ(capture->notifyLabel()->text(), "00:00");
    EXPECT_FALSE(capture->dotView()->isHidden()) << "the dot blinks with the ticks";
    advance(0.5);
    EXPECT_TRUE(capture->dotView()->isHidden());
    // The clock now stands at 5.5 s, still short of the 6 s limit. The next step takes it to 7 s.
    advance(4.5);
    EXPECT_TRUE(capture->saveBtn()->isHidden());
    advance(1.5);  // past 6 s of writing
    EXPECT_FALSE(capture->saveBtn()->isHidden());
    EXPECT_FALSE(capture->saveBtn()->isEnabled()) << "not while recording";
    // The label cuts to whole seconds and does not round. The written time runs slightly behind
    // the clock at five pictures a second, so just under 7 s reads 00:06, as half a second read
    // 00:00 above.
    EXPECT_EQ(capture->notifyLabel()->text(), "00:06");

    tapShoot();
    runUntilIdle();
    EXPECT_FALSE(capture->isRecording());
    EXPECT_FALSE(capture->shootBtn()->isSelected());
    EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    EXPECT_TRUE(capture->animationImage()->isHidden());
    EXPECT_EQ(capture->animationImage()->layer()->animationForKey(ZUVCaptureViewController::kDotAnimationKey), nullptr);
    EXPECT_TRUE(capture->saveBtn()->isEnabled());
    EXPECT_TRUE(capture->deleteBtn()->isEnabled());
    // The segment is counted after runUntilIdle, which lets the work started by the second tap
    // finish.
    ASSERT_EQ(segments(), 1u);
    EXPECT_NEAR(capture->videoDuration(), 7, 0.5);
    EXPECT_EQ(capture->progressBar()->videoCount(), 1);
    EXPECT_FALSE(capture->progressBar()->isHidden());
    EXPECT_FALSE(capture->progressBar()->isGrowing());
    // The switches stay fixed while the take has segments.
    EXPECT_FALSE(capture->originalBtn()->isUserInteractionEnabled());
    advance(2);
    EXPECT_EQ(segments(), 1u) << "no timer runs between segments";
}

TEST_F(CaptureScreenTest, TwoDeleteTapsRemoveTheLastSegmentAndANewRecordingClearsTheMark) {
    open();
    auto log = std::make_shared<ShootLog>();
    capture->delegate = log;
    // Two segments of 4 s and 3 s pass the 6 s limit only together, so the save button checked
    // below depends on the total, not on one segment.
    record(4);
    record(3);
    ASSERT_EQ(segments(), 2u);
    const double total = capture->videoDuration();
    EXPECT_FALSE(capture->saveBtn()->isHidden());

    // Armed, then a new recording: the mark goes and the next tap only arms again.
    finger.tap(capture->deleteBtn());
    EXPECT_TRUE(capture->deleteBtn()->isSelected());
    EXPECT_EQ(segments(), 2u);
    // Starting a recording must disarm the button. Otherwise the next single tap would delete a
    // segment the user has only just made.
    record(1);
    EXPECT_FALSE(capture->deleteBtn()->isSelected());
    ASSERT_EQ(segments(), 3u);
    finger.tap(capture->deleteBtn());
    EXPECT_EQ(segments(), 3u);
    EXPECT_TRUE(capture->deleteBtn()->isSelected());

    // The second tap takes exactly the last one away.
    const double withThird = capture->videoDuration();
    finger.tap(capture->deleteBtn());
    runUntilIdle();
    EXPECT_EQ(segments(), 2u);
    EXPECT_EQ(capture->progressBar()->videoCount(), 2);
    EXPECT_FALSE(capture->deleteBtn()->isSelected());
    EXPECT_NEAR(capture->videoDuration(), total, 0.3);
    EXPECT_LT(capture->videoDuration(), withThird);
    // The remaining time is about 7 s and is cut to whole seconds, so the last digit may be 6 or
    // 7. Only the first four characters are compared.
    EXPECT_EQ(capture->notifyLabel()->text().substr(0, 4), "00:0");

    // Down to the last: everything as it was at the start.
    for (int taps = 0; taps < 4; ++taps) finger.tap(capture->deleteBtn());
    // Four taps for two segments: each one takes an arming tap and a deleting tap.
    runUntilIdle();
    EXPECT_EQ(segments(), 0u);
    EXPECT_TRUE(capture->deleteBtn()->isHidden());
    EXPECT_TRUE(capture->progressBar()->isHidden());
    EXPECT_TRUE(capture->saveBtn()->isHidden());
    EXPECT_TRUE(capture->previewView()->isCollectionViewExpanded());
    EXPECT_EQ(capture->notifyLabel()->text(), ZUVCaptureViewController::kHint);
    EXPECT_TRUE(capture->originalBtn()->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(capture->musicBtn()->alpha(), 1);
    // The emptied take is reported with true, the opposite of the flag sent at the start of a
    // recording.
    EXPECT_EQ(log->begins.back(), true);
    EXPECT_NEAR(capture->videoDuration(), 0, 0.5);
}

TEST_F(CaptureScreenTest, AHoldRecordsUntilReleaseAndACancelledHoldEndsItsRecordingOnce) {
    open();
    finger.longPress(capture->shootBtn(), 3);
    runUntilIdle();
    EXPECT_FALSE(capture->isRecording());
    EXPECT_FALSE(capture->isLongPressRecording());
    EXPECT_TRUE(capture->shootBtn()->isEnabled());
    EXPECT_FALSE(capture->shootBtn()->isSelected());
    ASSERT_EQ(segments(), 1u);
    // The recording is a little shorter than the 3 s touch, because a long press is recognised
    // only after the finger has been down for a moment.
    EXPECT_NEAR(capture->videoDuration(), 2.8, 0.5);

    // Held, the back, beauty and original-sound buttons do nothing.
    finger.down(Finger::centerOf(capture->shootBtn()));
    // A second is long enough for the press to be recognised as a hold, so the checks below meet a
    // running hold recording.
    advance(1);
    EXPECT_TRUE(capture->isLongPressRecording());
    EXPECT_FALSE(capture->shootBtn()->isEnabled());
    // The one finger is busy on the shoot button, so the handlers of the other buttons are called
    // directly.
    capture->openBeautify(nullptr);
    EXPECT_FALSE(capture->beutifyBtn()->isSelected());
    capture->backAction();
    // The flow is still presented, so the back action was ignored and did not end the hold or ask
    // a question.
    EXPECT_EQ(root->presentedViewController(), navigation);
    // The system cancels the press: the segment ends once.
    finger.cancel();
    runUntilIdle();
    EXPECT_FALSE(capture->isRecording());
    EXPECT_FALSE(capture->isLongPressRecording());
    EXPECT_TRUE(capture->shootBtn()->isEnabled());
    // One segment from the first hold and one from the cancelled hold. If the cancel ended the
    // recording twice, the count could be 3.
    EXPECT_EQ(segments(), 2u);
}

TEST_F(CaptureScreenTest, WithoutCameraAccessTheAlertShowsAndNoSegmentStarts) {
    // Must be set before open(), since the screen already checks the permission while it appears.
    setSetting("cameraAuthorization", "denied");
    open();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::string(ZUVCaptureViewController::kCameraDeniedMessage));
    tapAlertButton("确定");
    // The confirm button leads to the system's settings page for the app, and nothing else was
    // opened.
    EXPECT_EQ(UIApplication::sharedApplication()->urlOpener().openedURLs(), std::vector<std::string>{UIApplicationOpenSettingsURLString});
    tapShoot();
    EXPECT_TRUE(shownAlert()) << "again on every record attempt";
    EXPECT_FALSE(capture->isRecording());
    // The hold is a second way into recording and has to be refused like the tap.
    finger.longPress(capture->shootBtn(), 1);
    runUntilIdle();
    EXPECT_EQ(segments(), 0u);
}

TEST_F(CaptureScreenTest, WithoutTheMicrophoneTheOriginalSoundGoesOffWithTheSystemAlert) {
    setSetting("microphoneAuthorization", "denied");
    open();
    advance(0.5);
    // Selected means that the original sound is off, the reverse of the beauty button, where
    // selected means on.
    EXPECT_TRUE(capture->originalBtn()->isSelected());
    EXPECT_FALSE(capture->viewModel()->originalSound());
    // This one is a system alert and not a ZUVAlert, so shownAlert() would not find it among the
    // window's subviews.
    auto alert = UIAlertController::presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), ZUVCaptureViewController::kMicrophoneDeniedMessage);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "关闭");
    EXPECT_TRUE(alert->tapActionWithTitle("关闭"));
    advance(1);
    record(1);
    EXPECT_EQ(segments(), 1u) << "recording still works";
}

TEST_F(CaptureScreenTest, BeautyIsKeptPerUserAndNeverTouchesTheOriginalSound) {
    open();
    // The key ends in the uid of the signed-in user, 5150 in this fixture, so two users of one
    // install keep separate settings.
    EXPECT_EQ(ZUVCaptureViewController::beautifyKey(), "beautify_5150");
    finger.tap(capture->beutifyBtn());
    EXPECT_TRUE(capture->beutifyBtn()->isSelected());
    ASSERT_TRUE(capture->switchHud());
    EXPECT_EQ(capture->switchHud()->label()->text(), "美颜开启");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("beautify_5150"));
    // Both switches report through the same HUD, so the test makes sure that turning beauty on
    // leaves the sound flag alone.
    EXPECT_TRUE(capture->viewModel()->originalSound());
    runUntilIdle();
    EXPECT_EQ(capture->selectedFilter(), capture->viewModel()->beautifyFilter());
    advance(1.5);
    EXPECT_FALSE(capture->switchHud()) << "the HUD goes after a second";

    // A new flow of the same user starts with beauty on.
    root->dismissViewControllerAnimated(false, nullptr);
    // The first flow has to be dismissed before open() presents another one on the same root.
    // open() then replaces container, navigation and capture, so the checks below look at new
    // objects.
    runUntilIdle();
    open();
    EXPECT_TRUE(capture->beutifyBtn()->isSelected());
    // The saved setting must reach the button, the model and the filter chain. A button that is
    // merely drawn as selected would not record with beauty.
    EXPECT_TRUE(capture->viewModel()->openBeautify());
    EXPECT_EQ(capture->selectedFilter(), capture->viewModel()->beautifyFilter());

    finger.tap(capture->originalBtn());
    EXPECT_TRUE(capture->originalBtn()->isSelected());
    EXPECT_FALSE(capture->viewModel()->originalSound());
    EXPECT_EQ(capture->switchHud()->label()->text(), "原音关闭");
    EXPECT_TRUE(capture->beutifyBtn()->isSelected());
}

TEST_F(CaptureScreenTest, TheTorchAndTheCameraSwitch) {
    open();
    // Keeps hold of the device in use at the start, so its torch can be read directly and its lock
    // refused later on.
    auto back = capture->camera()->inputCamera();
    finger.tap(capture->flashBtn());
    EXPECT_TRUE(capture->flashBtn()->isSelected());
    EXPECT_EQ(back->torchMode(), AVCaptureTorchModeOn);
    // AVCaptureDevice lets its torch mode be changed only while its configuration lock is held, so
    // refusing the lock blocks the change.
    back->setRefusesConfigurationLock(true);
    finger.tap(capture->flashBtn());
    EXPECT_FALSE(capture->flashBtn()->isSelected());
    EXPECT_EQ(back->torchMode(), AVCaptureTorchModeOn) << "a refused lock leaves the torch";
    // The lock is granted again so that the camera switch below does not run under the refusal.
    back->setRefusesConfigurationLock(false);
    // The front camera has no torch: the flash button goes, and comes back.
    finger.tap(capture->cameraBtn());
    EXPECT_TRUE(capture->flashBtn()->isHidden());
    finger.tap(capture->cameraBtn());
    EXPECT_FALSE(capture->flashBtn()->isHidden());
}

TEST_F(CaptureScreenTest, BackLeavesAnEmptyTakeAtOnceAndAsksBeforeDiscardingSegments) {
    open();
    record(2);
    tapShoot();  // a tap recording runs: back ends it first
    advance(1);
    // Fires the button's event directly, so no touch has to find the button in the bar.
    capture->backBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(capture->isRecording());
    // Checked without running the loop first: the interrupted recording has already joined the
    // take as its second segment when the question appears.
    EXPECT_EQ(segments(), 2u);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), std::string(ZUVCaptureViewController::kDiscardMessage));
    tapAlertButton("取消");
    EXPECT_EQ(root->presentedViewController(), navigation);
    EXPECT_EQ(segments(), 2u);

    // A copy of the list, taken before the discard. The model's own list is empty afterwards, and
    // the paths would be lost for the check on the files.
    const auto files = capture->viewModel()->videosArray();
    capture->backBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    tapAlertButton("确定");
    runUntilIdle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(segments(), 0u);
    for (const auto& file : files) EXPECT_FALSE(std::filesystem::exists(file.path()));
    // The fixture still owns the dismissed screen, so it can be asked. It must have let its camera
    // go, or the camera would keep running with no screen to show it.
    EXPECT_FALSE(capture->camera());
}

TEST_F(CaptureScreenTest, BackWithAnEmptyTakeDismissesAtOnce) {
    open();
    capture->backBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // With no segments there is nothing to lose, so leaving must not raise the question.
    EXPECT_FALSE(shownAlert());
}

TEST_F(CaptureScreenTest, ResigningActiveEndsATapRecordingASecondLater) {
    // Makes the app active first, so that resigning below is a real change of state.
    ApplicationState::shared()->becomeActive();
    open();
    tapShoot();
    advance(2);
    ApplicationState::shared()->resignActive();
    // No virtual time has passed since the app resigned. The recording is ended by a delayed call,
    // not inside the notification.
    EXPECT_TRUE(capture->isRecording()) << "the main thread is not held";
    advance(0.5);
    EXPECT_TRUE(capture->isRecording());
    // 0.5 s and 0.6 s make 1.1 s, just past the one-second delay.
    advance(0.6);
    EXPECT_FALSE(capture->isRecording());
    EXPECT_FALSE(capture->shootBtn()->isSelected());
    ApplicationState::shared()->becomeActive();
    runUntilIdle();
    EXPECT_EQ(segments(), 1u);
    // Terminating finishes at once.
    tapShoot();
    advance(1);
    ApplicationState::shared()->terminate();
    // Checked before any time passes. A delayed end like the one on resigning would come too late
    // for an app that is about to quit.
    EXPECT_FALSE(capture->isRecording());
    runUntilIdle();
    EXPECT_EQ(segments(), 2u);
}

}  // namespace

namespace {

TEST_F(CaptureScreenTest, SaveDropsAShortTailMergesAndPushesThePublishForm) {
    open();
    record(5);
    // 5 s and 1.5 s pass the 6 s limit together, so saving is offered, while the last segment
    // alone is short enough to be dropped. A tail of 3 s is kept in the next test.
    record(1.5);
    ASSERT_EQ(segments(), 2u);
    ASSERT_FALSE(capture->saveBtn()->isHidden());

    finger.tap(capture->saveBtn());
    EXPECT_EQ(segments(), 1u) << "the 1.5 s tail is dropped";
    EXPECT_FALSE(capture->deleteBtn()->isSelected()) << "the screen's delete button keeps its state";
    // The save releases the camera before the merge, so neither preview nor recording runs beside
    // the export.
    EXPECT_FALSE(capture->camera());
    EXPECT_FALSE(capture->backBtn()->isEnabled());
    // The merge can take a while without a touch, so the display is kept awake as during a
    // recording.
    EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    EXPECT_FALSE(capture->bottomProgressView()->isHidden());
    // Gives the slide that swaps the controls for the progress view time to finish.
    advance(0.3);
    EXPECT_TRUE(capture->bottomView()->isHidden()) << "the controls slid away";
    EXPECT_DOUBLE_EQ(capture->bottomProgressView()->frame().origin.x, 0);

    // Steps the virtual clock until the merge ends, for at most 200 steps of 0.1 s, or 20 s. The
    // bound turns a merge that never ends into a failed assertion instead of a hanging test.
    for (int step = 0; step < 200 && capture->isSaving(); ++step) advance(0.1);
    ASSERT_FALSE(capture->isSaving());
    advance(1);
    auto form = std::dynamic_pointer_cast<ZUVPublishViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->url());
    EXPECT_TRUE(std::filesystem::exists(form->url()->path()));
    // The tolerance separates the two outcomes: 5 s without the tail passes, while 6.5 s with it
    // would not.
    EXPECT_NEAR(durationOf(form->url()->path()), 5, 0.5);
    EXPECT_TRUE(form->captured());
    EXPECT_TRUE(form->videoCover());
    // The display lock is not released the moment the form appears, so the test waits a little
    // over two more seconds.
    advance(2.1);
    EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());

    EXPECT_EQ(segments(), 1u) << "the take stays for a return from the form";
}

TEST_F(CaptureScreenTest, ALongTailIsKeptAndOnSystemEightTheFormIsPresented) {
    // Set before open(), so the whole flow runs as on that system. The form then comes inside a
    // navigation controller of its own and is not pushed onto the recording flow's.
    DeviceFacts::shared()->setSystemVersion("8.0.2");
    open();
    record(4);
    record(3);
    finger.tap(capture->saveBtn());
    // The 3 s tail is long enough to stay, so the merged film below is about 7 s.
    EXPECT_EQ(segments(), 2u);
    for (int step = 0; step < 200 && capture->isSaving(); ++step) advance(0.1);
    advance(1);
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto form = std::dynamic_pointer_cast<ZUVPublishViewController>(presented->topViewController());
    ASSERT_TRUE(form);
    EXPECT_NEAR(durationOf(form->url()->path()), 7, 0.6);
    // The fixture's teardown dismisses from the root, so the form stacked on top is taken down
    // here first.
    presented->dismissViewControllerAnimated(false, nullptr);
    runUntilIdle();
}

TEST_F(CaptureScreenTest, AFailedMergeReturnsToThePausedTake) {
    open();
    record(4);
    record(3);
    // Files gone from under the take: the merge fails.
    for (const auto& file : capture->viewModel()->videosArray()) std::filesystem::remove(file.path());
    // Both files are already gone, so from here on whatever the save reads from the take has to
    // cope with missing files.
    finger.tap(capture->saveBtn());
    for (int step = 0; step < 100 && capture->isSaving(); ++step) advance(0.1);
    ASSERT_FALSE(capture->isSaving());
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), container);
    EXPECT_FALSE(capture->bottomView()->isHidden());
    // The controls slid away when the save began and must be back at x = 0. Showing them again
    // without moving them back would leave them off the screen.
    EXPECT_DOUBLE_EQ(capture->bottomView()->frame().origin.x, 0);
    EXPECT_TRUE(capture->bottomProgressView()->isHidden());
    // The save gave up its camera, so the failure path has to set up a new one before recording
    // can go on.
    EXPECT_TRUE(capture->camera());
    EXPECT_TRUE(capture->backBtn()->isEnabled());
    EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    // The save drops a short tail before it merges, and a tail whose file is gone has no length to
    // measure. So two segments become one here, although the same 4 s and 3 s take keeps both in
    // the test above.
    EXPECT_EQ(segments(), 1u);
    // Recording goes on.
    record(1);
    EXPECT_EQ(segments(), 2u);
}

}  // namespace
