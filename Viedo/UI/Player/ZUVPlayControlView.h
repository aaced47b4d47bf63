#pragma once
// The control overlay over the shared player's video layer. The player
// view tells it what to show (HUD type, bottom-bar state, screen modes,
// whether playback runs, the end panel's layout) and writes its time
// labels, progress line, progress bar, cover image and seek HUD directly;
// the overlay sends the user's requests to its delegate.
//
// For now the overlay keeps the values it is told and lays out the views
// the player writes into: its own drawing of the HUD, the bottom bar and
// the end panel, its gestures and the auto-hide timer come later.
#include <cstdint>
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIProgressView.h"
#include "UIView.h"
#include "UIViewController.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "UI/Player/ZUVPlayControlViewDelegate.h"
#include "UI/Player/ZUVPlayProgressView.h"
#include "UI/Player/ZUVPlayTimeHudView.h"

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
    static constexpr const char* kInitialTime = "00:00";

    static std::shared_ptr<ZUVPlayControlView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::weak_ptr<ZUVPlayControlViewDelegate> delegate;
    std::weak_ptr<UIViewController> controllerPlay;

    uint64_t typeHud() const { return typeHud_; }
    void setTypeHud(uint64_t type) { typeHud_ = type; }
    uint64_t typeBottom() const { return typeBottom_; }
    void setTypeBottom(uint64_t type) { typeBottom_ = type; }
    bool isFullScreen() const { return isFullScreen_; }
    void setIsFullScreen(bool fullScreen) { isFullScreen_ = fullScreen; }
    bool isSmallScreen() const { return isSmallScreen_; }
    void setIsSmallScreen(bool smallScreen) { isSmallScreen_ = smallScreen; }
    bool isPagePlay() const { return isPagePlay_; }
    void setIsPagePlay(bool pagePlay) { isPagePlay_ = pagePlay; }
    // A seek drag is in progress.
    bool isChangingTime = false;

    // Playback started (true) or stopped.
    void changePlayStatusPlaying(bool playing);
    // The end panel: ad banner shown or not, share button hidden or not.
    void changeAdViewShow(bool showAd, bool hiddenShare);
    // Before a new video: progress line and both sliders 0, labels "00:00".
    void resetValueShow();

    std::shared_ptr<UIImageView> imageViewHolder;  // the cover until the picture plays
    std::shared_ptr<ZUVPlayTimeHudView> timeHudView;
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UILabel> labelCurrent;  // elapsed time
    std::shared_ptr<UILabel> labelAll;      // total time
    std::shared_ptr<ZUVPlayProgressView> progressSlider;
    std::shared_ptr<UIProgressView> progressView;  // the thin line along the bottom
    std::shared_ptr<ZUVAdThemeView> adThemeView;

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> makeTimeLabel(NSTextAlignment alignment);

    uint64_t typeHud_ = ZUVPlayHudTypeIdle;
    uint64_t typeBottom_ = ZUVPlayBottomTypeHidden;
    bool isFullScreen_ = false;
    bool isSmallScreen_ = false;
    bool isPagePlay_ = false;
};
