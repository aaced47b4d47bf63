// What the player view tells the overlay: the HUD type, the bottom bar's
// state with the host's alpha hooks, the screen modes, the play state and
// the end panel's layout.
#include "UI/Player/ZUVPlayControlView.h"

#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UI/Player/ZUVPlayerHost.h"
#include "UIImage.h"

// Null when the controller is gone or does not implement ZUVPlayerHost; callers then use their own
// defaults.
std::shared_ptr<ZUVPlayerHost> ZUVPlayControlView::host() const {
    return std::dynamic_pointer_cast<ZUVPlayerHost>(controllerPlay.lock());
}

// Derives every visibility from the type and the current flags, so calling it again with the
// stored type refreshes the views after a flag has changed, as setIsPagePlay does.
void ZUVPlayControlView::setTypeHud(uint64_t type) {
    typeHud_ = type;
    bool loading = type == ZUVPlayHudTypeLoading;
    if (loading) {
        imageViewLoading->startLoading();
    } else {
        imageViewLoading->stopLoading();
    }
    imageViewLoading->setHidden(!loading);
    imageViewToPlay->setHidden(type != ZUVPlayHudTypePaused || isChangingTime);
    // Loading counts as playing for the bar's button, paused and ended as not playing; any other
    // type leaves the button as it was.
    if (type == ZUVPlayHudTypeLoading) buttonBottomControl->setSelected(true);
    if (type == ZUVPlayHudTypePaused || type == ZUVPlayHudTypeEnded) buttonBottomControl->setSelected(false);
    bool ended = type == ZUVPlayHudTypeEnded;
    buttonHudControl->setHidden(ended);
    buttonHudEndControl->setHidden(!ended);
    // Has to stay after the line that shows the play image for a paused video, because page play
    // overrides it.
    if (isPagePlay_) imageViewToPlay->setHidden(true);
}

// The type is stored even in page play, where everything stays invisible and the host is not told.
// When page play ends, setIsPagePlay brings the bar back from this stored value.
void ZUVPlayControlView::setTypeBottom(uint64_t type) {
    typeBottom_ = type;
    if (isPagePlay_) {
        setBarAlpha(0);
        progressView->setAlpha(0);
        buttonFullScreen->setAlpha(0);
        return;
    }
    if (auto answering = host()) answering->changeControlViewFullScreen(isFullScreen_, type);
    UIView::animateWithDuration(kBarAnimationDuration, [&] { applyBottomAlphas(type); });
}

// Leaves out the progress line and the full-screen button, whose alphas the host may choose
// separately.
void ZUVPlayControlView::setBarAlpha(double alpha) {
    for (const UIViewPtr& view : {UIViewPtr(bgBottomMaskView), UIViewPtr(buttonBottomControl),
                                  UIViewPtr(progressSlider), UIViewPtr(labelCurrent), UIViewPtr(labelAll)})
        view->setAlpha(alpha);
}

// An alpha given by the host wins; without a host, or when it returns nothing, the default
// applies. An open bar defaults to no line and a visible button. Any type other than open and
// closed hides everything without asking the host.
void ZUVPlayControlView::applyBottomAlphas(uint64_t type) {
    auto answering = host();
    if (type == ZUVPlayBottomTypeOpen) {
        setBarAlpha(1);
        auto line = answering ? answering->alphaControlViewBottomProgress(isFullScreen_) : std::nullopt;
        progressView->setAlpha(line.value_or(0));
        auto button = answering ? answering->alphaControlViewFullScreen(isFullScreen_, false, typeHud_) : std::nullopt;
        buttonFullScreen->setAlpha(button.value_or(1));
    } else if (type == ZUVPlayBottomTypeClosed) {
        setBarAlpha(0);
        auto line = answering ? answering->alphaControlViewBottomProgress(isFullScreen_) : std::nullopt;
        progressView->setAlpha(line.value_or(isFullScreen_ ? 0 : 1));
        auto button = answering ? answering->alphaControlViewFullScreen(isFullScreen_, true, typeHud_) : std::nullopt;
        // With the bar closed, an inline video that has not ended gives 1, so full screen stays
        // reachable. An ended video, the small window and full screen each give 0.
        double fallback = typeHud_ == ZUVPlayHudTypeEnded || isSmallScreen_ ? 0 : isFullScreen_ ? 0 : 1;
        buttonFullScreen->setAlpha(button.value_or(fallback));
    } else {
        setBarAlpha(0);
        progressView->setAlpha(0);
        buttonFullScreen->setAlpha(0);
    }
}

// The flag has to change first, since setTypeBottom passes it to the host and picks the default
// alphas by it. The pan over the video area works in full screen only; the one on the slider is
// not touched here.
void ZUVPlayControlView::setIsFullScreen(bool fullScreen) {
    isFullScreen_ = fullScreen;
    setTypeBottom(typeBottom_);
    UIView::animateWithDuration(kBarAnimationDuration, [&] { bottomView->layoutIfNeeded(); });
    gestureHud_->setEnabled(fullScreen);
    auto image = UIImage::imageNamed(fullScreen ? "play_fullscreen_close" : "play_fullscreen");
    buttonFullScreen->setImage(image, UIControlStateNormal);
    buttonFullScreen->setImage(image, UIControlStateSelected);
}

// Entering closes the bar and stops its timer, with the flag already set so that the full-screen
// button defaults to hidden. Leaving changes the flag alone.
void ZUVPlayControlView::setIsSmallScreen(bool smallScreen) {
    isSmallScreen_ = smallScreen;
    if (!smallScreen) return;
    setTypeBottom(ZUVPlayBottomTypeClosed);
    removeDismissEvent();
}

void ZUVPlayControlView::setIsPagePlay(bool pagePlay) {
    isPagePlay_ = pagePlay;
    setTypeHud(typeHud_);
    setTypeBottom(typeBottom_);
}

// Playing closes the bar, and a pause opens it and holds it open. The end of a video is told from
// a pause by the HUD type, so setTypeHud must have run before this call.
void ZUVPlayControlView::changePlayStatusPlaying(bool playing) {
    if (playing) {
        if (typeBottom_ != ZUVPlayBottomTypeClosed) {
            setTypeBottom(ZUVPlayBottomTypeClosed);
            removeDismissEvent();
        }
        buttonBottomControl->setSelected(true);
        noNeedDismiss = false;
        return;
    }
    if (typeHud_ == ZUVPlayHudTypeEnded) {
        setTypeBottom(ZUVPlayBottomTypeClosed);
        removeDismissEvent();
        // Closing the bar in full screen takes the button to 0 by default, so it is raised again
        // afterwards; the user can then still leave full screen from the end panel.
        if (isFullScreen_) UIView::animateWithDuration(kBarAnimationDuration, [&] { buttonFullScreen->setAlpha(1); });
        return;
    }
    if (typeBottom_ != ZUVPlayBottomTypeOpen && !isSmallScreen_) {
        setTypeBottom(ZUVPlayBottomTypeOpen);
        beginDismissEvent();
    }
    // While this is set the timer's ticks do nothing, so the bar stays up for as long as the video
    // is paused.
    noNeedDismiss = true;
    buttonBottomControl->setSelected(false);
}

// --- The end panel -----------------------------------------------------------

void ZUVPlayControlView::changeAdViewShow(bool showAd, bool hiddenShare) {
    // Both flags are kept because layoutSubviews lays the panel out again later and needs them.
    showAd_ = showAd;
    hiddenShare_ = hiddenShare;
    adThemeView->setHidden(!showAd);
    buttonShare_->setHidden(hiddenShare);
    layoutEndPanel();
}

// Works from the panel's own bounds, so the panel must have its frame before this runs.
void ZUVPlayControlView::layoutEndPanel() {
    CGSize panel = buttonHudEndControl->bounds().size;
    double centreX = panel.width / 2;
    double centreY = panel.height / 2;
    double adWidth = ZUVCommonDefine::changeWidth(kAdDesignWidth);
    double adHeight = ZUVCommonDefine::changeWidth(kAdDesignHeight);
    double adCentreY = centreY + ZUVCommonDefine::changeWidth(kAdDesignCentreBelow);
    adThemeView->setFrame(CGRectMake(centreX - adWidth / 2, adCentreY - adHeight / 2, adWidth, adHeight));

    // The buttons stand above the banner when there is one, else in the
    // panel's middle; side by side when both show.
    double buttonsBottom = showAd_ ? adCentreY - adHeight / 2 - ZUVCommonDefine::changeWidth(kButtonsDesignGap)
                                   : centreY + kEndButtonHeight / 2;
    // Without a banner, on a panel 200 points high, the bottom is 100 plus half a button height
    // and the top 100 minus half, which centres the buttons.
    double top = buttonsBottom - kEndButtonHeight;
    // Share moves left and replay right by the same offset; with share hidden the offset is 0 and
    // replay stands in the middle.
    double offset = hiddenShare_ ? 0 : ZUVCommonDefine::changeWidth(kButtonsDesignOffset);
    buttonShare_->setFrame(CGRectMake(centreX - offset - kEndButtonWidth / 2, top, kEndButtonWidth, kEndButtonHeight));
    buttonPlayAgain_->setFrame(
        CGRectMake(centreX + offset - kEndButtonWidth / 2, top, kEndButtonWidth, kEndButtonHeight));
}
