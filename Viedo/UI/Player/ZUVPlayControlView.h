#pragma once
// The control overlay over the shared player's video layer. Back to front:
// the cover, the loading indicator and the play image, the seek box, the
// video area (taps and, in full screen, the seek drag), the end panel
// (share, replay and the ad banner), the bottom bar (play/pause, times,
// progress), the full-screen button and the thin progress line.
//
// The player view tells it what to show (HUD type, bottom-bar state, screen
// modes, whether playback runs, the end panel's layout) and writes its time
// labels, progress line, progress bar, cover image and seek box directly;
// the overlay turns touches into requests to its delegate and decides
// nothing about playback. The host screen (controllerPlay) may answer the
// bottom-bar hooks of ZUVPlayerHost.
//
// An open bar closes by itself: the auto-hide timer ticks every second and
// closes it at the tick about 3 s after it opened, unless playback is
// paused (noNeedDismiss) or a seek drag runs. Main thread only.
#include <cstdint>
#include <memory>

#include "NSTimer.h"
#include "UIButton.h"
#include "UIGestureRecognizer.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIPanGestureRecognizer.h"
#include "UIProgressView.h"
#include "UIView.h"
#include "UIViewController.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "UI/Player/ZUVPlayControlViewDelegate.h"
#include "UI/Player/ZUVPlayImageLoadingView.h"
#include "UI/Player/ZUVPlayProgressView.h"
#include "UI/Player/ZUVPlayTimeHudView.h"

class ZUVPlayerHost;

// What the centre of the overlay shows.
enum ZUVPlayHudType : uint64_t {
    ZUVPlayHudTypeIdle = 0,
    ZUVPlayHudTypePlaying = 1,
    ZUVPlayHudTypeLoading = 2,
    ZUVPlayHudTypePaused = 3,
    ZUVPlayHudTypeEnded = 4,  // the end panel
};

// The state of the bottom bar.
enum ZUVPlayBottomType : uint64_t {
    ZUVPlayBottomTypeHidden = 0,
    ZUVPlayBottomTypeOpen = 1,
    ZUVPlayBottomTypeClosed = 2,
};

class ZUVPlayControlView : public UIView {
public:
    static constexpr double kBottomHeight = 44;
    static constexpr double kProgressLineHeight = 2;
    static constexpr double kTimeLabelMinimumWidth = 32;
    static constexpr double kSliderMargin = 5;
    static constexpr double kCentreImageRatio = 0.3;
    static constexpr double kCentreImageMaximumSide = 70;
    static constexpr double kBarAnimationDuration = 0.3;
    static constexpr double kDismissTickSeconds = 1.0;
    // Ticks counted before the one that closes the bar.
    static constexpr int64_t kDismissTicks = 3;
    static constexpr const char* kInitialTime = "00:00";
    static constexpr const char* kShareTitle = "分享";
    static constexpr const char* kReplayTitle = "重播";
    // End panel, in points of the 375-point design width.
    static constexpr double kAdDesignWidth = 285;
    static constexpr double kAdDesignHeight = 145;
    static constexpr double kAdDesignCentreBelow = 72.5;
    static constexpr double kButtonsDesignGap = 30;
    static constexpr double kButtonsDesignOffset = 88.35;  // 0.31 x the banner's width
    // The end panel's buttons, unscaled.
    static constexpr double kEndButtonWidth = 45;
    static constexpr double kEndButtonHeight = 65;

    static std::shared_ptr<ZUVPlayControlView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::weak_ptr<ZUVPlayControlViewDelegate> delegate;
    std::weak_ptr<UIViewController> controllerPlay;

    uint64_t typeHud() const { return typeHud_; }
    void setTypeHud(uint64_t type);
    uint64_t typeBottom() const { return typeBottom_; }
    void setTypeBottom(uint64_t type);
    bool isFullScreen() const { return isFullScreen_; }
    void setIsFullScreen(bool fullScreen);
    bool isSmallScreen() const { return isSmallScreen_; }
    void setIsSmallScreen(bool smallScreen);
    bool isPagePlay() const { return isPagePlay_; }
    void setIsPagePlay(bool pagePlay);
    // A seek drag is in progress.
    bool isChangingTime = false;
    // The auto-hide timer ticks without counting (set while paused).
    bool noNeedDismiss = false;

    // Playback started (true) or stopped.
    void changePlayStatusPlaying(bool playing);
    // The end panel: ad banner shown or not, share button hidden or not.
    void changeAdViewShow(bool showAd, bool hiddenShare);
    // Before a new video: progress line and both sliders 0, labels "00:00".
    void resetValueShow();

    // The auto-hide timer: start (from a count of 0, first tick at once) and stop.
    void beginDismissEvent();
    void removeDismissEvent();
    // The running timer; null when stopped. The run loop keeps it, and it
    // keeps the overlay, until it is invalidated.
    std::shared_ptr<NSTimer> timeShowHidden() const { return timeShowHidden_.lock(); }

    std::shared_ptr<UIImageView> imageViewHolder;  // the cover until the picture plays
    std::shared_ptr<ZUVPlayImageLoadingView> imageViewLoading;
    std::shared_ptr<UIImageView> imageViewToPlay;
    std::shared_ptr<ZUVPlayTimeHudView> timeHudView;
    std::shared_ptr<UIButton> buttonHudControl;     // the video area: gestures only
    std::shared_ptr<UIButton> buttonHudEndControl;  // the end panel
    std::shared_ptr<ZUVAdThemeView> adThemeView;
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UIImageView> bgBottomMaskView;
    std::shared_ptr<UIButton> buttonBottomControl;  // play/pause; selected shows pause
    std::shared_ptr<UILabel> labelCurrent;          // elapsed time
    std::shared_ptr<UILabel> labelAll;              // total time
    std::shared_ptr<ZUVPlayProgressView> progressSlider;
    std::shared_ptr<UIButton> buttonFullScreen;
    std::shared_ptr<UIProgressView> progressView;  // the thin line along the bottom

    // The end panel's buttons.
    const std::shared_ptr<UIButton>& buttonShare() const { return buttonShare_; }
    const std::shared_ptr<UIButton>& buttonPlayAgain() const { return buttonPlayAgain_; }
    // The video area's pan (enabled in full screen only) and the bar's.
    const std::shared_ptr<UIPanGestureRecognizer>& gestureHud() const { return gestureHud_; }
    const std::shared_ptr<UIPanGestureRecognizer>& gestureProgress() const { return gestureProgress_; }

    // --- Touch handlers (also reachable by name as actions).
    void buttonHudControlClick();
    void panGestureDoubleClickTopBg(const NSObjectPtr& sender);
    void gesturePan(const NSObjectPtr& sender);
    void tapBottom(const NSObjectPtr& sender);
    void changeBottomViewOpenOrClose();
    void buttonHudBottomControlClick();
    void buttonFullScreenClick();
    void buttonHudControlClickShare();
    void buttonHudControlClick_RoopPlayBack();
    void gotoAdEvent();
    // One tick of the auto-hide timer.
    void updateViewShow();

    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void makeCentreViews();
    void makeEndPanel();
    void makeBottomBar();
    void makeGestures();
    std::shared_ptr<UILabel> makeTimeLabel(NSTextAlignment alignment);
    std::shared_ptr<UIButton> makeEndButton(const char* image, const char* title, const char* action);
    void layoutEndPanel();
    // One seek step for a pan in `state` at `location` (in the pan's own view).
    void seekStep(UIGestureRecognizerState state, CGPoint location);

    std::shared_ptr<ZUVPlayerHost> host() const;
    std::shared_ptr<ZUVPlayControlViewDelegate> liveDelegate() const { return delegate.lock(); }
    // Alphas of the bar's pieces for a bottom type, host answers included.
    void applyBottomAlphas(uint64_t type);
    void setBarAlpha(double alpha);

    std::shared_ptr<UIButton> buttonShare_;
    std::shared_ptr<UIButton> buttonPlayAgain_;
    std::shared_ptr<UIPanGestureRecognizer> gestureHud_;
    std::shared_ptr<UIPanGestureRecognizer> gestureProgress_;
    std::weak_ptr<NSTimer> timeShowHidden_;
    int64_t numberIndex_ = 0;
    CGPoint pointStartChange_ = CGPointZero;
    double progressStartValue_ = 0;
    bool seekForward_ = true;
    bool showAd_ = true;
    bool hiddenShare_ = false;

    uint64_t typeHud_ = ZUVPlayHudTypeIdle;
    uint64_t typeBottom_ = ZUVPlayBottomTypeHidden;
    bool isFullScreen_ = false;
    bool isSmallScreen_ = false;
    bool isPagePlay_ = false;
};
