#pragma once
// The camera tab of the recording flow: the square live picture with the
// segment bar on top and, under it, the controls (record, elapsed time,
// flash, camera, delete, save); music, original sound and beauty sit in
// the navigation bar. A tap on the record button starts and stops a
// segment, holding it records while held. The take (the capture model's
// segments) must exceed 6 s to be saved and stops at 300 s; the last
// segment is deleted in two taps. Main thread.
//
// Recording and its switches live in ZUVCaptureViewController+Recording.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UIGestureRecognizer.h"
#include "UIImageView.h"
#include "AVAudioPlayer.h"
#include "UILabel.h"
#include "VideoCamera.h"
#include "Common/Alert/ZUVAlertDelegate.h"
#include "UI/Recording/ZUVCaptureProgressBar.h"
#include "UI/Recording/ZUVCaptureVideoViewModel.h"
#include "UI/Recording/ZUVCaptureViewControllerDelegate.h"
#include "UI/Recording/ZUVHandlingProgressBar.h"
#include "UI/Recording/ZUVMusicEntity.h"
#include "UI/Recording/ZUVSelectMusicViewControllerDelegate.h"
#include "UI/Recording/ZVUCaptureViewPreview.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"

class NSTimer;
class PanelHUD;
class ZUVPublishViewController;

class ZUVCaptureViewController : public ZUVVideoBaseViewController,
                                 public ZVUCaptureViewPreviewDelegate,
                                 public ZUVAlertDelegate,
                                 public ZUVSelectMusicViewControllerDelegate {
public:
    static constexpr double kMinimumSaveSeconds = 6.0;
    static constexpr double kMaximumSeconds = 300.0;
    static constexpr double kTimeTick = 0.5;
    static constexpr double kBackgroundFinishDelay = 1.0;
    static constexpr const char* kHint = "最长可录制5分钟,最短6秒";
    static constexpr const char* kDiscardMessage = "确认放弃这段视频吗？";
    static constexpr const char* kCameraDeniedMessage = "请在“设置->隐私->相机”中为Quavel打开相机访问权限";
    static constexpr const char* kMicrophoneDeniedMessage = "app需要访问您的麦克风。\n请启用麦克风-设置/隐私/麦克风";
    static constexpr const char* kDotAnimationKey = "kDotAnimationKey";
    static constexpr const char* kBeautifyKeyFormat = "beautify_%lu";
    static constexpr double kDroppedTailSeconds = 2.0;
    static constexpr double kProgressTick = 0.001;
    static constexpr double kPanelSlideDuration = 0.2;
    static constexpr const char* kPreparingText = "视频准备中...";
    static constexpr const char* kMergeFailedText = "视频处理失败，请重试";

    static std::shared_ptr<ZUVCaptureViewController> create() { return createObject<ZUVCaptureViewController>(); }
    ~ZUVCaptureViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupUI() override;

    std::weak_ptr<ZUVCaptureViewControllerDelegate> delegate;
    // The longest take; tests shorten it to reach the stop quickly.
    double maximumSeconds = kMaximumSeconds;

    // Made on first read, with the current camera.
    const ZUVCaptureVideoViewModelPtr& viewModel();
    const VideoCameraPtr& camera() const { return camera_; }
    // YES releases the camera; NO makes one when there is none.
    void disableCamera(bool disable);
    const std::shared_ptr<FrameFilter>& selectedFilter() const { return selectedFilter_; }

    // --- Actions ---
    void captureHandle(const NSObjectPtr& sender);
    void deleteVideo(const NSObjectPtr& sender);
    void openBeautify(const NSObjectPtr& sender);
    void openMicroSound(const NSObjectPtr& sender);
    void toggleflash(const NSObjectPtr& sender);
    void togglePosition(const NSObjectPtr& sender);
    void backAction() override;
    // Opens the music picker while the take is empty.
    void p_selectMusic(const NSObjectPtr& sender);
    // Merges the take (a last segment of 2 s or less is dropped first) and
    // opens the publish form on the merged file; a failed merge returns to
    // the paused take.
    void saveVideo(const NSObjectPtr& sender);
    // The export's progress on the processing panel.
    void handleTailProgress(const NSObjectPtr& sender);
    // Resign-active finishes a tap recording a second later; terminate at once.
    void goToBackground(const NSObjectPtr& notification);

    void beginRecord();
    // Nothing when no segment is recording.
    void finishRecord();
    // A timer tick (with a sender) or a confirmed delete (without one).
    void addTime(const NSObjectPtr& sender);

    bool requestCameraAuthority();
    bool requestMicroPerssion();
    // The processing panel in place of the controls panel, or back.
    void hideBottomView(bool hide);
    bool isSaving() const { return !progressTimer_.expired(); }
    // The live song of the take: the song's whole second at the start of
    // each segment, played while segments record and paused between them.
    void handleMusicPosition();
    void playControl(bool play);
    void playMusic(const ZUVMusicEntityPtr& music);
    const ZUVMusicEntityPtr& music() const { return music_; }
    const AVAudioPlayerPtr& audioPlayer() const { return audioPlayer_; }
    const std::vector<int64_t>& positionArr() const { return positionArr_; }

    bool implementsSelectMusicViewControllerDidSelectedMusic() const override { return true; }
    void SelectMusicViewControllerDidSelectedMusic(const std::shared_ptr<ZUVSelectMusicViewController>& picker,
                                                   const ZUVMusicEntityPtr& music) override;

    // The preview's new chain end (main queue).
    void didSelectedFilter(const std::shared_ptr<ZVUCaptureViewPreview>& preview,
                           const std::shared_ptr<FrameFilter>& filter) override;
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // --- What a person sees (tests read these) ---
    double videoDuration() const { return videoDuration_; }
    bool isRecording() const { return recording_; }
    bool isLongPressRecording() const { return longPressRecording_; }
    std::shared_ptr<ZVUCaptureViewPreview> previewView() const { return previewView_.lock(); }
    std::shared_ptr<ZUVCaptureProgressBar> progressBar() const { return progressBar_.lock(); }
    std::shared_ptr<UIView> bottomView() const { return bottomView_.lock(); }
    std::shared_ptr<UIView> bottomProgressView() const { return bottomProgressView_.lock(); }
    std::shared_ptr<UILabel> progressLabel() const { return progressLabel_.lock(); }
    std::shared_ptr<ZUVHandlingProgressBar> bar() const { return bar_.lock(); }
    std::shared_ptr<UIButton> shootBtn() const { return shootBtn_.lock(); }
    std::shared_ptr<UIImageView> animationImage() const { return animationImage_.lock(); }
    std::shared_ptr<UIView> dotView() const { return dotView_.lock(); }
    std::shared_ptr<UILabel> notifyLabel() const { return notifyLabel_.lock(); }
    std::shared_ptr<UIButton> deleteBtn() const { return deleteBtn_.lock(); }
    std::shared_ptr<UIButton> saveBtn() const { return saveBtn_.lock(); }
    std::shared_ptr<UIButton> flashBtn() const { return flashBtn_.lock(); }
    std::shared_ptr<UIButton> cameraBtn() const { return cameraBtn_.lock(); }
    std::shared_ptr<UIButton> musicBtn() const { return musicBtn_.lock(); }
    std::shared_ptr<UIButton> originalBtn() const { return originalBtn_.lock(); }
    std::shared_ptr<UIButton> beutifyBtn() const { return beutifyBtn_.lock(); }
    std::shared_ptr<UIButton> selectMusicBtn() const { return selectMusicBtn_.lock(); }
    const std::shared_ptr<UIGestureRecognizer>& tapRecognizer() const { return tapRecognizer_; }
    const std::shared_ptr<UIGestureRecognizer>& longPressRecognizer() const { return longPressRecognizer_; }
    // The switch HUD on screen, if any.
    std::shared_ptr<PanelHUD> switchHud() const { return switchHud_.lock(); }

    // "beautify_<uid>" of the signed-in user (0 for nobody).
    static std::string beautifyKey();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildControls(double top);
    void buildNavigationButtons();
    void prepareForReCapture();
    void beginDotAnimation();
    void endDotAnimation();
    void showHud(const std::string& text, const std::string& imageName);
    void toggleTorch();
    // The switches a take fixes: usable at alpha 1, or dimmed and untouchable.
    void setSwitchesUsable(bool usable);
    void showSystemAlert(const std::string& message, const std::string& cancelTitle);
    void dismissRecordingFlow();
    void finishAfterBackgrounding();
    void stopTimeTimer();
    // Back to where the last segment began, forgetting that position.
    void rewindMusic();
    // The song's file of this install; none for no music.
    std::optional<NSURL> musicFileUrl() const;
    void showChosenMusic();
    void mergeFinished(const std::shared_ptr<ZUVPublishViewController>& form, const std::optional<NSURL>& merged);
    static bool isSmallScreen();

    ZUVCaptureVideoViewModelPtr viewModel_;
    VideoCameraPtr camera_;
    std::shared_ptr<FrameFilter> selectedFilter_;
    std::weak_ptr<ZVUCaptureViewPreview> previewView_;
    std::weak_ptr<ZUVCaptureProgressBar> progressBar_;
    std::weak_ptr<UIView> bottomView_;
    std::weak_ptr<UIView> bottomProgressView_;
    std::weak_ptr<UILabel> progressLabel_;
    std::weak_ptr<ZUVHandlingProgressBar> bar_;
    std::weak_ptr<UIButton> shootBtn_;
    std::weak_ptr<UIImageView> animationImage_;
    std::weak_ptr<UIView> dotView_;
    std::weak_ptr<UILabel> notifyLabel_;
    std::weak_ptr<UIButton> deleteBtn_, saveBtn_, flashBtn_, cameraBtn_;
    std::weak_ptr<UIButton> musicBtn_, originalBtn_, beutifyBtn_, selectMusicBtn_;
    std::shared_ptr<UIGestureRecognizer> tapRecognizer_;
    std::shared_ptr<UIGestureRecognizer> longPressRecognizer_;
    std::weak_ptr<PanelHUD> switchHud_;
    // Held by the run loop while it runs; kept weakly here as on the phone.
    std::weak_ptr<NSTimer> accumulateVideoTimeTimer_;
    std::weak_ptr<NSTimer> progressTimer_;
    ZUVMusicEntityPtr music_;
    AVAudioPlayerPtr audioPlayer_;
    std::vector<int64_t> positionArr_;
    double videoDuration_ = 0;
    bool recording_ = false;
    bool longPressRecording_ = false;
};
