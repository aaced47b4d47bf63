// The capture screen's recording: segments begun and finished by tap or
// hold, the elapsed time and its limits, the two-tap delete, the switches
// (beauty, original sound, flash, camera), back and backgrounding.
#include <cfloat>
#include <cstdio>

#include "ApplicationState.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DeviceFacts.h"
#include "JsonValue.h"
#include "DispatchQueue.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "CAAnimationGroup.h"
#include "CAKeyframeAnimation.h"
#include "Common/HUD/PanelHUD+ImageHUD.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSNotificationCenter.h"
#include "NSTimer.h"
#include "NSUserDefaults.h"
#include "PassThroughFilter.h"
#include "ToastHUD.h"
#include "UIApplication.h"
#include "UILongPressGestureRecognizer.h"
#include "UINavigationController.h"
#include "UITapGestureRecognizer.h"
#include "UI/Recording/ZUVCaptureViewController.h"
#include "UI/Recording/ZUVSelectMusicViewController.h"

namespace {

// Lets the keyframe lists below be written as plain numbers, each converted to a CAAnimationValue.
std::vector<CAAnimationValue> values(std::initializer_list<double> numbers) { return {numbers.begin(), numbers.end()}; }

}  // namespace

// The record button ---------------------------------------------------------------------

void ZUVCaptureViewController::captureHandle(const NSObjectPtr& sender) {
    // Serves both gestures. A tap toggles: the button's selected state means that a tapped
    // recording is running. A hold records from its begin to its end and is ignored while
    // selected, so the two cannot overlap.
    auto shoot = shootBtn();
    if (!shoot) return;
    if (std::dynamic_pointer_cast<UITapGestureRecognizer>(sender)) {
        if (!requestCameraAuthority()) return;
        if (auto remove = deleteBtn()) remove->setHidden(false);
        if (shoot->isSelected()) {
            finishRecord();
        } else {
            beginRecord();
        }
        // Flipped after the call, since the state before the tap chose between begin and finish.
        shoot->setSelected(!shoot->isSelected());
        return;
    }
    auto press = std::dynamic_pointer_cast<UILongPressGestureRecognizer>(sender);
    if (!press || shoot->isSelected()) return;
    switch (press->state()) {
    case UIGestureRecognizerStateBegan:
        if (!requestCameraAuthority()) return;
        if (auto remove = deleteBtn()) remove->setHidden(false);
        shoot->setEnabled(false);
        beginRecord();
        // Marks that this press really started a recording. A press refused for lack of camera
        // access leaves it false, so its release finishes nothing.
        longPressRecording_ = true;
        break;
    case UIGestureRecognizerStateEnded:
    case UIGestureRecognizerStateCancelled:
    case UIGestureRecognizerStateFailed:
        // A cancelled press (a call comes in) ends its recording like a
        // release; after the 300 s stop this finishes nothing twice.
        if (!longPressRecording_) return;
        // The flag outlives the stop at the time limit, so the release still comes through here
        // and gives the button back its enabled state.
        shoot->setEnabled(true);
        finishRecord();
        longPressRecording_ = false;
        break;
    default:
        break;
    }
}

// Locked by beginRecord and unlocked by deleteVideo once no segment is left, so the switches stay
// locked during pauses too. The music and the original sound apply to the whole merge, not to one
// segment. The title button loses its touches but is not dimmed.
void ZUVCaptureViewController::setSwitchesUsable(bool usable) {
    for (const auto& button : {originalBtn(), musicBtn(), beutifyBtn()}) {
        if (!button) continue;
        button->setAlpha(usable ? 1 : 0.6);
        button->setUserInteractionEnabled(usable);
    }
    if (auto title = selectMusicBtn()) title->setUserInteractionEnabled(usable);
}

void ZUVCaptureViewController::beginRecord() {
    // Must come before playback starts: it notes where in the song this segment begins, which is
    // the place rewindMusic returns to if the segment is deleted.
    handleMusicPosition();
    playControl(true);
    auto remove = deleteBtn();
    if (auto save = saveBtn()) save->setEnabled(false);
    if (remove) {
        remove->setEnabled(false);
        remove->setImage(UIImage::imageNamed("delete_bu_ke_shanehu"), UIControlStateNormal);
    }
    setSwitchesUsable(false);
    UIApplication::sharedApplication()->setIdleTimerDisabled(true);
    const auto& model = viewModel();
    // Tracked only when the take has no finished segment yet, so going on after a pause does not
    // count as another start.
    if (model->videosArray().empty())
        ZUVStatisticData::defaltStat()->trackEvent(std::string("e3010"), NSString_Extension::stringByInt(1));
    auto preview = previewView();
    if (preview) preview->expandCollectionView(false);

    recording_ = true;
    auto progress = progressBar();
    if (progress) progress->setHidden(false);
    beginDotAnimation();
    // Clears a delete that was armed but not confirmed. The style goes to the last piece, so this
    // has to happen before startRecording adds the new one; the button's selected state is reset
    // with it.
    if (progress) progress->setLastProgressToStyle(0);
    if (remove) remove->setSelected(false);

    // The chain end of the last switch, even before its report arrives.
    if (preview) {
        if (auto end = preview->chainEnd()) selectedFilter_ = end;
    }
    // The plain filter is kept in selectedFilter_, so later segments reuse it until the preview
    // supplies a chain end.
    if (!selectedFilter_) {
        // No look yet: the plain picture, fed by the camera.
        auto plain = PassThroughFilter::create();
        if (camera_) camera_->addTarget(plain);
        selectedFilter_ = plain;
    }
    model->startCaptureWithFilter(selectedFilter_);

    // The member is a weak reference: it is empty when no timer is alive, and a running timer is
    // not doubled.
    if (!accumulateVideoTimeTimer_.lock()) {
        accumulateVideoTimeTimer_ =
            NSTimer::scheduledTimerWithTimeInterval(kTimeTick, shared_from_this(), "addTime:", Value(), true);
    }
    if (progress) progress->startRecording();
    if (auto listener = delegate.lock())
        listener->didStartShoot(std::static_pointer_cast<ZUVCaptureViewController>(shared_from_this()), false);
}

void ZUVCaptureViewController::finishRecord() {
    // Several paths end here: a tap, a release, the time limit, back and backgrounding. The first
    // one does the work and the others return, so a segment's length is added once.
    if (!recording_) return;
    // Pauses the player without discarding it, so the next segment goes on from the same place in
    // the song.
    playControl(false);
    if (auto dot = dotView()) dot->setHidden(true);
    if (auto save = saveBtn()) save->setEnabled(true);
    if (auto remove = deleteBtn()) {
        remove->setEnabled(true);
        remove->setImage(UIImage::imageNamed("shan_chu_"), UIControlStateNormal);
    }
    UIApplication::sharedApplication()->setIdleTimerDisabled(false);
    const auto& model = viewModel();
    // Read before stopCapture: after it the model hands out an idle writer whose duration is zero.
    // With 12 s kept and 3.5 s in the writer the total becomes 15.5 s.
    if (auto writer = model->movieWrite()) videoDuration_ += writer->duration();
    recording_ = false;
    model->stopCapture();
    endDotAnimation();
    stopTimeTimer();
    if (auto progress = progressBar()) progress->pauseRecording();
}

void ZUVCaptureViewController::stopTimeTimer() {
    // The timer has to be invalidated explicitly, as dropping a weak reference does not stop it.
    if (auto timer = accumulateVideoTimeTimer_.lock()) timer->invalidate();
    accumulateVideoTimeTimer_.reset();
}

// Works in two ways. A timer tick passes a sender, and the running segment is added to the kept
// time for display without changing videoDuration_. deleteVideo passes null, and the newest file's
// length is taken off for good: 20 s with a last segment of 5 s leaves 15 s.
void ZUVCaptureViewController::addTime(const NSObjectPtr& sender) {
    const auto& model = viewModel();
    double total = 0;
    if (sender) {
        auto writer = model->movieWrite();
        total = videoDuration_ + (writer ? writer->duration() : 0);
    } else {
        videoDuration_ -= model->getLastVideoDuration();
        total = videoDuration_;
    }
    if (auto save = saveBtn()) save->setHidden(!(total > kMinimumSaveSeconds));
    // At the limit the segment is finished as if by the user, and the shoot button is dimmed and
    // stops taking touches. deleteVideo makes it usable again.
    if (total >= maximumSeconds) {
        finishRecord();
        if (auto shoot = shootBtn()) {
            shoot->setSelected(false);
            shoot->setAlpha(0.6);
            shoot->setUserInteractionEnabled(false);
        }
    }
    // Both parts are cut, not rounded: 75.9 s gives 1 minute and 75 - 60 = 15 seconds, shown as
    // "01:15".
    const long minutes = static_cast<long>(total / 60);
    const long seconds = static_cast<long>(total) - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    if (auto label = notifyLabel()) label->setText(text);
    if (auto dot = dotView()) dot->setHidden(!dot->isHidden());
}

// The ring ------------------------------------------------------------------------------

void ZUVCaptureViewController::beginDotAnimation() {
    auto ring = animationImage();
    if (!ring) return;
    ring->setHidden(false);
    auto alpha = CAKeyframeAnimation::animationWithKeyPath("alpha");
    // The two lists differ in length, 16 values here and 18 for the scale, so fading and scaling
    // do not step together.
    alpha->values = values({1, 0.8, 0.6, 0.4, 0.6, 0.8, 1, 0.8, 0.6, 0.8, 1, 0.8, 0.6, 0.8, 1, 0.8});
    auto scale = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    scale->values = values({1.3, 1.4, 1.4, 1.4, 1.4, 1.4, 1.3, 1, 1.3, 1.4, 1.4, 1.4, 1.4, 1.4, 1.3, 1, 1.2, 1.3});
    auto group = CAAnimationGroup::animation();
    group->animations = {alpha, scale};
    group->duration = 2.6;
    // Repeats practically without end and is not removed on completion, so it is endDotAnimation
    // that has to stop it.
    group->repeatDuration = FLT_MAX;
    group->removedOnCompletion = false;
    group->fillMode = kCAFillModeForwards;
    ring->layer()->addAnimation(group, kDotAnimationKey);
}

void ZUVCaptureViewController::endDotAnimation() {
    auto ring = animationImage();
    if (!ring) return;
    ring->setHidden(true);
    // Takes every animation off the ring's layer, not just the one stored under kDotAnimationKey.
    ring->layer()->removeAllAnimations();
}

// Delete --------------------------------------------------------------------------------

void ZUVCaptureViewController::deleteVideo(const NSObjectPtr& sender) {
    const auto& model = viewModel();
    if (model->isRecording()) return;
    // The save drops a short tail through a button of its own, so the
    // screen's delete button keeps its state.
    auto remove = std::dynamic_pointer_cast<UIButton>(sender);
    if (!remove) remove = deleteBtn();
    auto save = saveBtn();
    auto progress = progressBar();
    if (auto shoot = shootBtn()) {
        shoot->setAlpha(1);
        shoot->setUserInteractionEnabled(true);
    }
    if (videoDuration_ <= kMinimumSaveSeconds && save) save->setHidden(true);
    if (videoDuration_ <= 0) videoDuration_ = 0;
    // Read once up front, because the branches below depend on the state before this tap while the
    // toggle follows near the end.
    const bool armed = remove && remove->isSelected();
    if (!armed) {
        if (remove) remove->setImage(UIImage::imageNamed("deletebtnNew"), UIControlStateNormal);
        if (progress) progress->setLastProgressToStyle(1);
    } else {
        // Four records describe a segment: the music position, the bar's piece, the elapsed time
        // and the listed file. Each loses its last entry here, so they stay matched.
        rewindMusic();
        if (progress) progress->deleteLastProgress();
        if (remove) remove->setImage(UIImage::imageNamed("shan_chu_"), UIControlStateNormal);
        // Must run before deleteLastVideo: with a null sender it asks the model for the newest
        // file's length, which would then be that of the segment before.
        addTime(nullptr);
        model->deleteLastVideo();
    }
    // With the last piece gone the screen returns to its look before recording, and the delegate
    // hears true, where beginRecord sent false.
    if (progress && progress->videoCount() == 0) {
        progress->setHidden(true);
        if (remove) {
            remove->setEnabled(false);
            remove->setHidden(true);
        }
        if (auto preview = previewView()) preview->expandCollectionView(true);
        if (auto listener = delegate.lock())
            listener->didStartShoot(std::static_pointer_cast<ZUVCaptureViewController>(shared_from_this()), true);
    }
    // Arms the button on the first tap and disarms it after the delete, so each removal needs its
    // own pair of taps.
    if (remove) remove->setSelected(!remove->isSelected());
    // Judged by the list of files and not by the bar. Only now do the music and sound switches
    // open again, since no segment depends on them.
    if (model->videosArray().empty()) {
        if (save) save->setHidden(true);
        setSwitchesUsable(true);
        if (auto label = notifyLabel()) label->setText(kHint);
    }
    // Comes last because addTime toggles the dot on its way through.
    if (auto dot = dotView()) dot->setHidden(true);
}

// Switches ------------------------------------------------------------------------------

void ZUVCaptureViewController::showHud(const std::string& text, const std::string& imageName) {
    auto navigation = navigationController();
    // Shown over the navigation controller's view when there is one, otherwise over this screen's
    // own view.
    UIViewPtr host = navigation ? navigation->view() : view();
    switchHud_ = PanelHUD_ImageHUD::showHUDWithImage(imageName, text, 11, UIColor::whiteColor(),
                                                     UIColor::colorWithWhite(0, 0.8), CGSizeMake(90, 90), host, 1,
                                                     CGPointMake(0, -60), 0);
}

// Here a selected button means that beauty is on. The state is also written to the user defaults
// under beautifyKey(). A tap during a held recording is ignored.
void ZUVCaptureViewController::openBeautify(const NSObjectPtr&) {
    if (longPressRecording_) return;
    auto button = beutifyBtn();
    if (!button) return;
    button->setSelected(!button->isSelected());
    auto preview = previewView();
    if (button->isSelected()) {
        showHud("美颜开启", "mei_yan_kai_qi__da_");
        if (preview) preview->toggleBeautify(true);
    } else {
        if (preview) preview->toggleBeautify(false);
        showHud("美颜关闭", "mei_yan_guan_bi__da_");
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(button->isSelected(), beautifyKey());
    defaults->synchronize();
}

void ZUVCaptureViewController::openMicroSound(const NSObjectPtr&) {
    if (longPressRecording_ || ToastHUD::isVisible()) return;
    auto button = originalBtn();
    if (!button) return;
    button->setSelected(!button->isSelected());
    // The sense is reversed on this button: selected means the original sound is off, so the model
    // gets the opposite value.
    viewModel()->setOriginalSound(!button->isSelected());
    if (button->isSelected()) {
        showHud("原音关闭", "yuan_yin_guan_bi__da_");
        return;
    }
    // The microphone permission is asked for only when the sound is being turned on; without it
    // the "on" message is not shown.
    if (!requestMicroPerssion()) return;
    showHud("原音开启", "yuan_yin_da_kai__da_");
}

void ZUVCaptureViewController::toggleflash(const NSObjectPtr&) {
    if (auto flash = flashBtn()) flash->setSelected(!flash->isSelected());
    toggleTorch();
}

// Chooses from the device's present mode, not from the flash button. On is taken if supported and
// not yet set, otherwise off if supported and not yet set. A device that offers neither change is
// left alone.
void ZUVCaptureViewController::toggleTorch() {
    if (!camera_) return;
    auto device = camera_->inputCamera();
    if (!device) return;
    AVCaptureTorchMode mode;
    if (device->isTorchModeSupported(AVCaptureTorchModeOn) && device->torchMode() != AVCaptureTorchModeOn) {
        mode = AVCaptureTorchModeOn;
    } else if (device->isTorchModeSupported(AVCaptureTorchModeOff) && device->torchMode() != AVCaptureTorchModeOff) {
        mode = AVCaptureTorchModeOff;
    } else {
        return;
    }
    // AVFoundation requires this lock before a device's torch mode is changed; without it nothing
    // is set.
    if (!device->lockForConfiguration()) return;
    device->setTorchMode(mode);
    device->unlockForConfiguration();
}

void ZUVCaptureViewController::togglePosition(const NSObjectPtr&) {
    if (!camera_) return;
    camera_->rotateCamera();
    // Fetched after the turn, so the flash button follows the torch of the camera now in use and
    // hides when that one has none.
    auto device = camera_->inputCamera();
    if (auto flash = flashBtn()) flash->setHidden(!(device && device->isTorchModeSupported(AVCaptureTorchModeOn)));
}

// Music and save ------------------------------------------------------------------------

void ZUVCaptureViewController::p_selectMusic(const NSObjectPtr&) {
    // Music can be changed only before the first segment. The merge lays one song under the whole
    // take, and the noted positions refer to that song.
    if (!viewModel()->videosArray().empty() || longPressRecording_ || recording_) return;
    // A new song starts from its beginning.
    if (audioPlayer_) audioPlayer_->stop();
    // With no player left, the next playControl(true) builds one from whatever music_ holds by
    // then.
    audioPlayer_ = nullptr;
    auto picker = ZUVSelectMusicViewController::create();
    picker->delegate = std::static_pointer_cast<ZUVCaptureViewController>(shared_from_this());
    picker->selectedMusic = music_;
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ZUVCaptureViewController::SelectMusicViewControllerDidSelectedMusic(
    const std::shared_ptr<ZUVSelectMusicViewController>&, const ZUVMusicEntityPtr& music) {
    // Only stores the choice; playback starts with the next recording.
    music_ = music;
}

std::optional<NSURL> ZUVCaptureViewController::musicFileUrl() const {
    // No choice and the "no music" entry both give an empty URL, with which trimVideo leaves the
    // music out.
    if (!music_ || music_->isNonMusic()) return std::nullopt;
    return music_->appFileUrl();
}

void ZUVCaptureViewController::handleMusicPosition() {
    if (!music_) return;
    // Just a first allocation, not a limit: the vector grows past ten segments.
    if (positionArr_.capacity() == 0) positionArr_.reserve(10);
    // Whole seconds are kept, so a segment begun at 7.8 s is noted as 7 and a later delete returns
    // there. Without a player the song is about to start, hence 0.
    positionArr_.push_back(audioPlayer_ ? static_cast<int64_t>(audioPlayer_->currentTime()) : 0);
}

// Play resumes a paused player in place, or makes one if none exists yet. Stop merely pauses, and
// does nothing if no music is playing.
void ZUVCaptureViewController::playControl(bool play) {
    if (play) {
        if (audioPlayer_) {
            audioPlayer_->play();
        } else if (music_) {
            playMusic(music_);
        }
        return;
    }
    if (music_ && audioPlayer_ && audioPlayer_->isPlaying()) audioPlayer_->pause();
}

void ZUVCaptureViewController::playMusic(const ZUVMusicEntityPtr& music) {
    // Cleared first, so each early return below leaves no player and the segment is recorded
    // without music.
    audioPlayer_ = nullptr;
    if (!music || music->isNonMusic()) return;
    auto file = music->appFileUrl();
    if (!file) return;
    std::shared_ptr<NSError> error;
    auto player = AVAudioPlayer::create(*file, &error);
    if (!player) return;
    // Keeps a short song repeating under a long take, as the merge does with its looped track.
    player->numberOfLoops = 99999;
    player->prepareToPlay();
    player->play();
    audioPlayer_ = player;
}

void ZUVCaptureViewController::rewindMusic() {
    if (positionArr_.empty()) return;
    if (audioPlayer_) audioPlayer_->setCurrentTime(static_cast<double>(positionArr_.back()));
    // The entry goes even when there is no player, as in saveVideo, which drops the player before
    // it deletes a short tail. The positions thus stay in step with the segments.
    positionArr_.pop_back();
}

// Refused while recording, while a save is under way or without segments. Then the tail is
// trimmed, the screen switched to its progress view and the merge started; mergeFinished picks up
// from there.
void ZUVCaptureViewController::saveVideo(const NSObjectPtr&) {
    if (recording_ || isSaving()) return;
    const auto& model = viewModel();
    if (model->videosArray().empty()) return;
    UIApplication::sharedApplication()->setIdleTimerDisabled(true);
    if (audioPlayer_) {
        audioPlayer_->stop();
        audioPlayer_ = nullptr;
    }
    if (model->getLastVideoDuration() <= kDroppedTailSeconds) {
        // A button already selected stands for the armed state, so this one call deletes the tail
        // at once and the bar, the time, the music position and the file list are all updated by
        // the usual route.
        auto armed = UIButton::buttonWithType(UIButtonTypeCustom);
        armed->setSelected(true);
        deleteVideo(armed);
    }
    disableCamera(true);
    if (backBtn()) backBtn()->setEnabled(false);
    auto form = ZUVPublishViewController::create();
    form->setCaptured(true);
    form->setVideoCover(model->getFirstImage());
    // Only polls the exporter for display. mergeFinished has to stop it on success and on failure
    // alike.
    progressTimer_ =
        NSTimer::scheduledTimerWithTimeInterval(kProgressTick, shared_from_this(), "handleTailProgress:", Value(), true);
    hideBottomView(true);
    std::weak_ptr<ZUVCaptureViewController> weakSelf = std::static_pointer_cast<ZUVCaptureViewController>(shared_from_this());
    model->trimVideo(
        [weakSelf, form](const std::optional<NSURL>& merged, const std::shared_ptr<NSError>&) {
            // The completion arrives on the exporter's queue, so the work moves to the main queue
            // before any view is touched. The controller is held weakly, and nothing happens if it
            // has gone by then; the form is held until this block has run.
            DispatchQueue::main()->async([weakSelf, form, merged] {
                if (auto self = weakSelf.lock()) self->mergeFinished(form, merged);
            });
        },
        musicFileUrl());
}

void ZUVCaptureViewController::mergeFinished(const std::shared_ptr<ZUVPublishViewController>& form,
                                             const std::optional<NSURL>& merged) {
    // Stopped first, or a late tick could write a percentage over the text that the failure branch
    // puts back.
    if (auto timer = progressTimer_.lock()) timer->invalidate();
    progressTimer_.reset();
    const auto& model = viewModel();
    // `merged` is what tells success, since finalUrl() is already set when the export begins. On
    // failure the segments remain listed, so the user can record on or save again.
    if (!merged || !model->finalUrl()) {
        // Back to the paused take: the same segments, a new camera.
        hideBottomView(false);
        disableCamera(false);
        if (auto preview = previewView()) preview->selectTheDafaultFilter();
        if (backBtn()) backBtn()->setEnabled(true);
        UIApplication::sharedApplication()->setIdleTimerDisabled(false);
        if (auto label = progressLabel()) label->setText(kPreparingText);
        ZUVProgressHUD::showErrorMessageWithStatus(kMergeFailedText);
        return;
    }
    // The screen may sleep again two seconds after the merge; the failure branch allows it at
    // once.
    DispatchQueue::main()->after(2.0, [] { UIApplication::sharedApplication()->setIdleTimerDisabled(false); });
    form->setUrl(*model->finalUrl());
    // A version read as 8.0 or lower presents the form in a navigation controller of its own; one
    // read as 8.4 is pushed onto the current one.
    if (JsonValue::doubleFromText(DeviceFacts::shared()->systemVersion()) <= 8) {
        presentViewController(UINavigationController::createWithRootViewController(form), true, nullptr);
    } else if (auto navigation = navigationController()) {
        navigation->pushViewController(form, true);
    }
    ZUVStatisticData::defaltStat()->trackEvent(std::string("e3010"), NSString_Extension::stringByInt(2));
}

void ZUVCaptureViewController::handleTailProgress(const NSObjectPtr&) {
    const auto& exporter = viewModel()->exporter();
    // A fraction, 0 while there is no exporter. It is printed as a rounded whole percentage, so
    // 0.426 shows as 43 %.
    const double progress = exporter ? exporter->progress() : 0;
    if (auto handling = bar()) handling->updateProgress(progress);
    char text[64];
    std::snprintf(text, sizeof text, "视频处理中：%.f %%", progress * 100);
    if (auto label = progressLabel()) label->setText(text);
}

// Leaving -------------------------------------------------------------------------------

void ZUVCaptureViewController::backAction() {
    if (longPressRecording_) return;
    auto shoot = shootBtn();
    // A running tapped recording is finished first, so its segment is listed and the test below
    // asks before discarding it. Otherwise a first segment still being written would count as an
    // empty take and the screen would close.
    if (recording_ && shoot && shoot->isSelected()) {
        finishRecord();
        shoot->setSelected(false);
    }
    if (viewModel()->videosArray().empty()) {
        dismissRecordingFlow();
        return;
    }
    auto alert = ZUVAlert::create(std::nullopt, std::string(kDiscardMessage),
                                  std::dynamic_pointer_cast<ZUVAlertDelegate>(shared_from_this()), {"取消", "确定"});
    alert->show();
}

void ZUVCaptureViewController::goToBackground(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (note && note->name() == UIApplicationWillTerminateNotification) {
        // When the app is terminating there is no later second to wait for, so the segment is
        // finished right away.
        finishAfterBackgrounding();
        return;
    }
    // The main thread is not held: the finish follows a second later.
    NSObject::cancelPreviousPerformRequestsWithTargetSelector(this, "finishAfterBackgrounding", nullptr);
    // The earlier request was cancelled above, so several notifications in a row lead to a single
    // finish, counted from the last one.
    performSelectorAfterDelay("finishAfterBackgrounding", nullptr, kBackgroundFinishDelay,
                              [this] { finishAfterBackgrounding(); });
}

void ZUVCaptureViewController::finishAfterBackgrounding() {
    auto shoot = shootBtn();
    // Concerns tapped recordings, the ones that select the button. A held one leaves it unselected
    // and ends through its cancelled press in captureHandle.
    if (!shoot || !shoot->isSelected()) return;
    playControl(false);
    shoot->setSelected(false);
    finishRecord();
}
