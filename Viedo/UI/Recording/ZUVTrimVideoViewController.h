#pragma once
// The screen between album import and publishing: a square preview that
// plays the chosen range, the trimmer strip with a hint above it and the
// range's length below it, and "完成". Done exports the range with the
// watermark (ZUVTrimVideoViewControllerModel) while a progress bar and a
// percentage replace the strip, then opens the publish form on the new
// file with its first frame as cover and the album's thumbnail as fallback.
// Leaving the foreground abandons a running export; coming back starts it
// again from the beginning. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "NSTimer.h"
#include "NSURL.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "ZUVHandlingProgressBar.h"
#include "ZUVTrimVideoViewControllerModel.h"
#include "ZUVVideoTrimmerView.h"

class ZUVTrimVideoViewController : public ZUVVideoBaseViewController, public ZUVVideoTrimmerDelegate {
public:
    static constexpr const char* kTitle = "裁剪";
    static constexpr const char* kHint = "推动裁剪视频";
    static constexpr const char* kInitialLength = "5:00";
    static constexpr const char* kExportFailedText = "视频生成失败，请重试";
    static constexpr double kCheckerInterval = 0.1;
    static constexpr double kProgressInterval = 0.01;

    static std::shared_ptr<ZUVTrimVideoViewController> create() { return createObject<ZUVTrimVideoViewController>(); }
    ~ZUVTrimVideoViewController() override;

    // Given by the caller before the screen loads.
    const std::optional<NSURL>& videoUrl() const { return videoUrl_; }
    void setVideoUrl(const NSURL& url) { videoUrl_ = url; }
    const UIImagePtr& bkCover() const { return bkCover_; }
    void setBkCover(const UIImagePtr& cover) { bkCover_ = cover; }
    // Made when the view loads unless one was set before.
    const ZUVTrimVideoViewControllerModelPtr& viewModel() const { return viewModel_; }
    void setViewModel(const ZUVTrimVideoViewControllerModelPtr& model) { viewModel_ = model; }

    void viewDidLoad() override;
    void setupUI() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void didReceiveMemoryWarning() override;
    bool prefersStatusBarHidden() const override;
    void backAction() override;

    // --- Actions ---
    void cropVideo(const NSObjectPtr& sender);
    void tapOnVideoLayer(const NSObjectPtr& sender);
    void updateProgress();
    void handleLock(const NSObjectPtr& notification);
    void didChangeLeftPosition(ZUVVideoTrimmerView& trimmerView, double startTime, double endTime) override;

    void seekVideoToPos(double seconds);
    void startPlaybackTimeChecker();
    void stopPlaybackTimeChecker();
    void onPlaybackTimeCheckerTimer();

    // --- State, for the tests ---
    double startTime() const { return startTime_; }
    double stopTime() const { return stopTime_; }
    bool isPlaying() const { return isPlaying_; }
    bool isHandling() const { return isHandling_; }
    double videoPlaybackPosition() const { return videoPlaybackPosition_; }
    const AVPlayerPtr& player() const { return player_; }
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<NSTimer>& playbackTimeCheckerTimer() const { return playbackTimeCheckerTimer_; }
    std::shared_ptr<NSTimer> timer() const { return timer_.lock(); }
    std::shared_ptr<UIView> videoLayer() const { return videoLayer_.lock(); }
    std::shared_ptr<UIView> videoPlayer() const { return videoPlayer_.lock(); }
    std::shared_ptr<ZUVVideoTrimmerView> trimmerView() const { return trimmerView_.lock(); }
    std::shared_ptr<UILabel> notifier() const { return notifier_.lock(); }
    std::shared_ptr<UILabel> timeLabel() const { return timeLabel_.lock(); }
    std::shared_ptr<UIImageView> playIcon() const { return playIcon_.lock(); }
    std::shared_ptr<UIButton> rightBtn() const { return rightBtn_.lock(); }
    std::shared_ptr<ZUVHandlingProgressBar> bar() const { return bar_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    static bool isSmallScreen();
    void setNavigationBar();
    void prepareForTrim();
    // A player on the asset, shown in the preview's layer.
    void preparePlayer();
    void layoutPanel();
    void exportFinished(const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error);
    void stopObserving();

    std::optional<NSURL> videoUrl_;
    UIImagePtr bkCover_;
    ZUVTrimVideoViewControllerModelPtr viewModel_;
    AVAssetPtr asset_;
    AVPlayerPtr player_;
    AVPlayerItemPtr playerItem_;
    std::shared_ptr<AVPlayerLayer> playerLayer_;
    bool isPlaying_ = false;
    double videoPlaybackPosition_ = 0;
    std::shared_ptr<NSTimer> playbackTimeCheckerTimer_;
    double startTime_ = 0, stopTime_ = 0;
    std::weak_ptr<NSTimer> timer_;
    bool isHandling_ = false;

    std::weak_ptr<UIView> videoLayer_, videoPlayer_, panel_;
    std::weak_ptr<ZUVVideoTrimmerView> trimmerView_;
    std::weak_ptr<UILabel> notifier_, timeLabel_;
    std::weak_ptr<UIImageView> playIcon_;
    std::weak_ptr<UIButton> rightBtn_;
    std::weak_ptr<ZUVHandlingProgressBar> bar_;
};
